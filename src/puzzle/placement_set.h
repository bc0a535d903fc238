// The placements a puzzle has so far. A word's placement is where the
// search first reads it, which depends on its letters alone, and two words
// placed alike read the same cells: so a placement seen before tells a word
// listed again, for the cost of a number or two instead of the word's
// letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/puzzle.h"
#include "puzzle/scratch_array.h"

class CPlacementSet {
 public:
  // Empties the set for the placements of a `width` x `height` grid,
  // keeping its storage unless it grew large.
  void Reset(std::int32_t width, std::int32_t height);
  // Adds `placement`, which must start inside that grid. Returns false,
  // changing nothing, when it is there already.
  // Inline, as it costs less than a call when the start is new.
  bool Insert(const CPlacement& placement) {
    const std::size_t start =
        (placement.m_column * static_cast<std::size_t>(m_height) + placement.m_row) *
            kDirectionSteps.size() +
        placement.m_direction;
    // The empty word's placement has no length to keep here.
    if (placement.m_length == 0) return InsertOther(placement);
    std::uint8_t& first = m_firstAt[start];
    if (first == 0) {
      first = placement.m_length;
      return true;
    }
    return first != placement.m_length && InsertOther(placement);
  }

 private:
  // An entry or slot is taken when its generation is the set's: Reset
  // empties every one at once by starting a new generation.
  struct CSlot {
    std::uint32_t m_key = 0;
    std::uint32_t m_generation = 0;
  };
  bool InsertOther(const CPlacement& placement);
  void Grow();

  // By start (cell and direction, in search order): the length of the
  // first placement there, 0 for none; most starts hold at most one. A
  // byte a start, emptied by Reset: the largest grid's table then takes
  // half the pages a generation number beside the length would, and the
  // grids of many small puzzles use only its first bytes. Only the first
  // m_used may be other than 0.
  CScratchArray<std::uint8_t> m_firstAt;
  std::size_t m_used = 0;
  std::int32_t m_height = 0;
  // The others, which share a start with a shorter or longer word, in
  // open addressing over a hash of the placement.
  std::vector<CSlot> m_slots;
  std::size_t m_count = 0;
  std::uint32_t m_generation = 0;
};
