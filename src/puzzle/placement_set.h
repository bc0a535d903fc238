// The placements a puzzle has so far, beside its list, so that telling a
// repeated word costs the same for the last of 65,535 words as for the
// first. The list keeps the order; this only answers "seen before?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/puzzle.h"

class CPlacementSet {
 public:
  // Adds `placement`. Returns false, changing nothing, when it is there
  // already.
  bool Insert(const CPlacement& placement);
  // Empties the set, keeping its storage unless it grew large.
  void Clear();

 private:
  void Grow();

  // Open addressing over the four placement bytes as one number; no
  // placement has the empty value, as its direction byte is at most 7.
  std::vector<std::uint32_t> m_slots;
  std::size_t m_count = 0;
};
