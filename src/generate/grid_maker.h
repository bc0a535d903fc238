// Makes one puzzle's grid at one size: places its words (generate/
// word_placer.h), then fills the free cells (generate/grid_filler.h), so
// that in the finished grid each word reads exactly once, at the place
// chosen for it, and no forbidden word reads at all. A fill that finds no
// letter for a cell is tried again, and then the words are placed afresh,
// a few times, before the fill letters are taken for the obstacle.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "generate/fill_letters.h"
#include "generate/grid_board.h"
#include "generate/grid_filler.h"
#include "generate/quick_fill.h"
#include "generate/random_source.h"
#include "generate/word_automaton.h"
#include "generate/word_placer.h"

enum class CGridOutcome {
  kMade,
  // The search tried every way of placing the words.
  kNoRoom,
  kBudgetSpent,
  // The words were placed, but the fill letters could not fill the rest.
  kFillFails,
};

class CGridMaker {
 public:
  CGridMaker() : m_placer(m_board), m_filler(m_board), m_quickFill(m_board) {}
  CGridMaker(const CGridMaker&) = delete;
  CGridMaker& operator=(const CGridMaker&) = delete;

  // The puzzle to make: `words` holds each of `texts` both ways round
  // (pattern 2i is word i); everything given must outlive the use. The
  // maker keeps its storage from one puzzle to the next.
  void Bind(const CWordAutomaton& words, std::span<const std::string> texts,
            const CWordAutomaton& forbidden, std::size_t longestForbidden, const CFillLetters& fill,
            std::uint8_t directions);

  // A grid of width x height letters, row 0 first, into `grid`. Every place
  // looked at counts against `budget`.
  CGridOutcome Make(std::int32_t width, std::int32_t height, CRandomSource& random,
                    std::uint64_t& budget, std::vector<std::uint8_t>& grid);

 private:
  bool RowsReadAsRows() const;

  CGridBoard m_board;
  CWordPlacer m_placer;
  CGridFiller m_filler;
  CQuickFill m_quickFill;
  const CFillLetters* m_fill = nullptr;
  // The cells of a placing, kept while its fill is tried again.
  std::vector<std::uint8_t> m_placed;
};
