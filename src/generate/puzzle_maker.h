// Makes the grid of one puzzle of a draft: checks its words (lengths
// first, then that none lies in another or holds a forbidden word), then
// makes the grid at the puzzle's size, or in the smallest square that
// fits. A puzzle that does not fit is told the smallest larger size found
// that does, and a fill that cannot be made is named as the obstacle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "generate/draft_reader.h"
#include "generate/generator.h"
#include "generate/grid_maker.h"
#include "generate/line_error.h"
#include "generate/puzzle_shape.h"
#include "generate/word_automaton.h"

struct CMadeGrid {
  CGridSize m_size;
  // Row 0 first, in Palm Latin.
  std::vector<std::uint8_t> m_letters;
};

// What making a puzzle builds, whose storage serves puzzle after puzzle.
struct CPuzzleWorkspace {
  CWordAutomaton m_automaton;
  std::vector<std::string> m_reversed;
  CGridMaker m_maker;
};

class CPuzzleMaker {
 public:
  explicit CPuzzleMaker(const CGenerateSettings& settings) : m_settings(settings) {}

  // The grid of `puzzle`, made from `seed`, or its fault, whose words are
  // named in UTF-8 when `utf8`. Warnings go to `warnings`.
  std::optional<CLineError> Make(const CDraftPuzzle& puzzle, std::uint64_t seed, bool utf8,
                                 CMadeGrid& grid, std::vector<CLineError>& warnings);

 private:
  const CGenerateSettings& m_settings;
  CPuzzleWorkspace m_workspace;
};
