// Puts a puzzle's words into an empty grid, each where its letters agree
// with those already there and no word then reads twice. First quickly,
// by chance: longest first, each at the place crossing most letters among
// a few drawn at random. Should a word find no place that way, the grid is
// begun again with a search that goes back on its choices: at each step
// the word with the fewest places left (the longest among equals), its
// places tried most crossings first, so that a grid packed as full as a
// person would pack one by hand is found, or known not to exist. Every
// place looked at counts against a budget, so a search that cannot end in
// reasonable time ends with the budget spent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generate/grid_board.h"
#include "generate/random_source.h"

enum class CPlacing { kPlaced, kNoRoom, kBudgetSpent };

class CWordPlacer {
 public:
  explicit CWordPlacer(CGridBoard& board) : m_board(board) {}

  // For the words bound to the board: `directions` has bit d set for each
  // direction code d they may run in.
  void Bind(std::uint8_t directions);

  // Places every word on the board, which must be empty. kNoRoom when the
  // search has tried every way. Placed by chance unless `checked`, words
  // may come to read twice (see CGridBoard::Place); the search always
  // checks.
  CPlacing PlaceAll(CRandomSource& random, std::uint64_t& budget, bool checked);
  // Whether the last placing that succeeded was checked.
  bool WasChecked() const { return m_checked; }

 private:
  struct CSpot {
    std::uint8_t m_direction;
    std::uint32_t m_start;
    std::uint16_t m_crossings;
  };
  struct CStep {
    std::size_t m_word;
    std::vector<CSpot> m_spots;
    std::size_t m_next = 0;
  };

  bool PlaceByChance(CRandomSource& random, std::uint64_t& budget);
  bool PlaceOneByChance(std::size_t word, CRandomSource& random, std::uint64_t& budget);
  bool PlaceBestDrawn(std::size_t word);
  CPlacing Search(CRandomSource& random, std::uint64_t& budget);
  // The unplaced word with the fewest spots, and they; none left when all
  // are placed.
  bool NextStep(CStep& step, CRandomSource& random, std::uint64_t& budget);
  // The spots of `word`, stopping once there are more than `enough`.
  void SpotsOf(std::size_t word, std::size_t enough, std::vector<CSpot>& spots,
               std::uint64_t& budget) const;
  // The direction codes `length` letters fit in, and their start ranges.
  struct CRange {
    std::int32_t m_firstColumn = 0, m_lastColumn = 0, m_firstRow = 0, m_lastRow = 0;
  };
  CRange RangeOf(std::size_t direction, std::size_t length) const;
  // The directions a word of `length` letters fits in at the board's size,
  // and their start ranges.
  struct CFits {
    bool m_known = false;
    std::size_t m_count = 0;
    std::array<std::uint8_t, 8> m_directions{};
    std::array<CRange, 8> m_ranges{};
  };
  const CFits& FitsOf(std::size_t length);

  CGridBoard& m_board;
  std::uint8_t m_directions = 0;
  bool m_checked = true;
  // The words, longest first.
  std::vector<std::size_t> m_order;
  std::vector<CSpot> m_drawn;
  // By length, for the size they were worked out for.
  std::vector<CFits> m_fits;
  std::pair<std::int32_t, std::int32_t> m_fitsSize{0, 0};
};
