// Fills the free cells of a grid whose words are all placed, row by row,
// each with a letter drawn by its weight (generate/fill_letters.h) that
// completes no word and no forbidden word along any line through it, and
// that does not leave a row or a column of one letter in a grid larger
// than 3 x 3 (a fill of two letters or more).
//
// A cell no letter suits sends the fill back to the latest free cell that
// a word through it could run through, which takes its next letter, as
// often as a budget of steps allows.
//
// Each line is read once, in row-major order, with both automata: a cell's
// state along each axis follows from the state of the cell before it on
// that axis, which is filled already. A letter tried in a free cell is
// stepped from there once, and on through the word letters that follow it
// to the next free cell, where a word through it may end: a word or a
// forbidden word is ruled out for the cell in constant time a direction.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "generate/fill_letters.h"
#include "generate/grid_board.h"
#include "generate/random_source.h"

class CGridFiller {
 public:
  explicit CGridFiller(CGridBoard& board) : m_board(board) {}

  // The letters of the puzzle bound to the board; they must outlive the
  // use.
  void Bind(const CFillLetters& fill) { m_fill = &fill; }
  // Whether a fill of the grid now on the board keeps out rows and
  // columns of one letter.
  bool AvoidsOneLetterLines() const;

  // Fills every free cell, or returns false when the budget of steps back
  // is spent, leaving the grid part filled.
  bool Fill(CRandomSource& random);

 private:
  using CState = CWordAutomaton::CState;
  struct CStates {
    CState m_words = CWordAutomaton::kStart;
    CState m_forbidden = CWordAutomaton::kStart;
  };

  // A free cell on the way, with the letters it tries, in their order, on
  // a stack of such lists.
  struct CFreeCell {
    std::size_t m_offset;
    std::int32_t m_column;
    std::int32_t m_row;
    std::size_t m_lettersAt = 0;
    std::size_t m_letterCount = 0;
    std::size_t m_next = 0;
    bool m_allDrawn = false;
  };

  void Start();
  void StepWordLetter(std::size_t offset);
  // Steps the word letters from `from` up to the free cell `cell`.
  void StepWordLettersUpTo(std::size_t from, const CFreeCell& cell);
  // Tries the next letters of `cell`; true when one suits and is written.
  bool TryNextLetter(CFreeCell& cell, CRandomSource& random);
  void Clear(const CFreeCell& cell);
  // The free cell filled last of those a word through `cell` could run
  // through: what to change when no letter suits `cell`.
  std::optional<std::size_t> LatestNeighbour(const CFreeCell& cell) const;
  bool Suits(std::size_t offset, std::int32_t column, std::int32_t row, std::uint8_t letter,
             std::array<CStates, CGridBoard::kAxes>& states) const;
  bool ClashesAlong(std::size_t offset, std::size_t axis, std::uint8_t letter,
                    CStates& states) const;
  bool MakesOneLetterLine(std::size_t offset, std::int32_t column, std::int32_t row,
                          std::uint8_t letter) const;

  CGridBoard& m_board;
  const CFillLetters* m_fill = nullptr;
  CWordAutomaton::CView m_words;
  CWordAutomaton::CView m_forbidden;
  bool m_avoidOneLetterLines = false;
  // By axis, the states reached at each cell.
  std::array<std::vector<CStates>, CGridBoard::kAxes> m_states;
  // Free cells left in each row and column.
  std::vector<std::int32_t> m_freeInRow;
  std::vector<std::int32_t> m_freeInColumn;
  std::vector<std::uint8_t> m_others;
  std::vector<CFreeCell> m_free;
  // By cell, its index in m_free, or -1 for a word's letter or the border.
  std::vector<std::int32_t> m_freeIndex;
  std::vector<std::uint8_t> m_letters;
};
