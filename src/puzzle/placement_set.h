// The placements a puzzle has so far. A word's placement is where the
// search first reads it, which depends on its letters alone, and two words
// placed alike read the same cells: so a placement seen before tells a word
// listed again, for the cost of one number instead of the word's letters.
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
  // A slot is taken when its generation is the set's, as in CWordSet.
  struct CSlot {
    std::uint32_t m_key = 0;
    std::uint32_t m_generation = 0;
  };
  void Grow();

  std::vector<CSlot> m_slots;
  std::size_t m_count = 0;
  std::uint32_t m_generation = 1;
};
