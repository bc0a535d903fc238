// The words a puzzle lists so far, so that a repeated word is known before
// it is searched again: a word's placement depends on its letters alone,
// so a word seen before lies where it lay then, and telling that costs
// the same for the last of 65,535 words as for the first.
//
// A word is kept by its placement, not by its letters: the grid reads the
// letters there, so the set needs no copy of them, however long the words
// of a large grid are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "puzzle/puzzle.h"

class CWordSet {
 public:
  // Whether `word` was added for `puzzle` since the set was last cleared.
  bool Contains(std::string_view word, const CPuzzle& puzzle) const;
  // Adds `word`, which `puzzle`'s grid reads at `placement`; a word there
  // already stays as it is.
  void Insert(std::string_view word, const CPlacement& placement, const CPuzzle& puzzle);
  // Empties the set, keeping its storage unless it grew large.
  void Clear();

 private:
  // A slot is taken when its generation is the set's: Clear empties every
  // slot at once by starting a new generation.
  struct CSlot {
    std::uint32_t m_hash = 0;
    std::uint32_t m_generation = 0;
    CPlacement m_placement;
  };
  bool Taken(const CSlot& slot) const { return slot.m_generation == m_generation; }
  // The slot holding `word`, or the empty one where it would go.
  std::size_t SlotOf(std::string_view word, std::uint32_t hash, const CPuzzle& puzzle) const;
  void Grow();

  // Open addressing over a hash of the letters.
  std::vector<CSlot> m_slots;
  std::size_t m_count = 0;
  std::uint32_t m_generation = 1;
};
