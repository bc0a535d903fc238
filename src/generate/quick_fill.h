// The quick way to fill a grid whose words are placed, which nearly every
// grid takes: every free cell gets a letter drawn by its weight at once,
// then each line of the grid is read once with both automata, and a free
// cell of a word read where it was not put, of a forbidden word or of a
// row or column of one letter is drawn again, until none is left. Only a
// grid this does not settle within a few rounds needs the careful fill
// (generate/grid_filler.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "generate/fill_letters.h"
#include "generate/grid_board.h"
#include "generate/random_source.h"

class CQuickFill {
 public:
  explicit CQuickFill(CGridBoard& board) : m_board(board) {}

  enum class COutcome {
    kFilled,
    // Not settled within its rounds: the free cells are free again.
    kUnsettled,
    // A word reads where it was not put among the words' letters alone,
    // which no fill changes: the free cells are free again.
    kWordsClash,
  };
  COutcome Fill(const CFillLetters& fill, bool avoidOneLetterLines, CRandomSource& random);
  // Whether a word reads where it was not put, or a forbidden word reads,
  // among the letters of the words placed (the free cells free).
  bool WordsClash();

 private:
  // What the reading of the grid found.
  struct CFault {
    bool m_found = false;
    // A free cell that takes part, or none when only words' letters do.
    std::optional<std::size_t> m_cell;
  };
  CFault FindFault() const;
  CFault FaultAlong(std::size_t first, std::ptrdiff_t stride) const;
  CFault FaultIn(std::size_t end, std::size_t length, std::ptrdiff_t stride) const;
  std::optional<std::size_t> OneLetterLine() const;
  void Clear();

  CGridBoard& m_board;
  // By cell: true for a free cell filled here.
  std::vector<bool> m_filled;
  std::vector<std::size_t> m_free;
  std::vector<std::uint8_t> m_others;
};
