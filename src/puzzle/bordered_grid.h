// The grid as the locator's searches read it: the letters column after
// column, so that a cell's offset is its place in the plain search's
// order, with a border of zero bytes all round, so that the eight
// neighbours of a cell are read without a bounds check. A word walking off
// the grid meets the border first, which ends it unless the word holds a
// zero byte; only such a word is checked for fitting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "puzzle/puzzle.h"

// The length of a bordered column in every grid of up to 30 rows (this
// less the two of the border), the usual puzzle's: the searches of its
// words then step to a neighbour by distances known when compiling, which
// leaves them registers for the rest, and find a cell's column and row by
// a shift.
inline constexpr std::ptrdiff_t kFixedPitch = 32;

// The distance from a letter to the next in `direction`, in a grid whose
// columns are `pitch` bytes apart.
constexpr std::ptrdiff_t StrideOf(std::size_t direction, std::ptrdiff_t pitch) {
  return kDirectionSteps[direction].m_column * pitch + kDirectionSteps[direction].m_row;
}

struct CBorderedGrid {
  // Takes the shape of a grid of `width` x `height` letters, both at least
  // 1; m_letters is the caller's to fill.
  void SetShape(std::int32_t width, std::int32_t height);
  // The size of m_letters for that shape: the columns and their border.
  std::size_t BorderedSize() const {
    return (static_cast<std::size_t>(m_width) + 2) * static_cast<std::size_t>(m_pitch);
  }

  const std::uint8_t* CellPointer(std::int32_t column, std::int32_t row) const {
    return m_letters.data() + (static_cast<std::ptrdiff_t>(column) + 1) * m_pitch + row + 1;
  }
  std::uint32_t CellOffset(std::int32_t column, std::int32_t row) const {
    return static_cast<std::uint32_t>(CellPointer(column, row) - m_letters.data());
  }
  // Whether `letters` letters from (column, row) on in `direction` stay in
  // the grid.
  bool Fits(std::size_t letters, std::int32_t column, std::int32_t row,
            std::size_t direction) const {
    const CDirectionStep& step = kDirectionSteps[direction];
    const auto last = static_cast<std::int64_t>(letters) - 1;
    const std::int64_t lastColumn = column + last * step.m_column;
    const std::int64_t lastRow = row + last * step.m_row;
    return lastColumn >= 0 && lastColumn < m_width && lastRow >= 0 && lastRow < m_height;
  }
  // The start at the cell of `offset` in `direction`, in a grid whose
  // columns are `pitch` bytes apart.
  static CWordLocation LocationIn(std::uint32_t offset, std::size_t direction,
                                  std::ptrdiff_t pitch) {
    const auto length = static_cast<std::uint32_t>(pitch);
    return {static_cast<int>(offset / length) - 1, static_cast<int>(offset % length) - 1,
            static_cast<int>(direction)};
  }
  CWordLocation LocationOf(std::uint32_t offset, std::size_t direction) const {
    return LocationIn(offset, direction, m_pitch);
  }
  // The start of rank `rank`: its cell's offset << 3 | its direction, which
  // runs in search order.
  CWordLocation LocationOfRank(std::uint32_t rank) const { return LocationOf(rank >> 3, rank & 7); }

  // Whether the letters after the first of `word` follow `cell` one
  // `stride` apart; adds the letters compared to `work`. The caller has
  // checked that the word fits, or that it holds no zero byte.
  static bool TailMatches(const std::uint8_t* cell, std::ptrdiff_t stride, std::string_view word,
                          std::size_t& work) {
    for (std::size_t i = 1; i < word.size(); ++i) {
      cell += stride;
      if (*cell != static_cast<std::uint8_t>(word[i])) {
        work += i;
        return false;
      }
    }
    work += word.size();
    return true;
  }
  // Whether `word` reads from the start of rank `rank`; adds what the look
  // cost to `work`. Only a word holding a zero byte can match the border,
  // so only such a word is checked for fitting.
  bool MatchesAt(std::uint32_t rank, std::string_view word, bool hasZero, std::size_t& work) const {
    const std::uint32_t offset = rank >> 3;
    const std::size_t direction = rank & 7;
    const std::uint8_t* at = m_letters.data() + offset;
    ++work;
    if (*at != static_cast<std::uint8_t>(word[0])) return false;
    if (hasZero) {
      const CWordLocation start = LocationOf(offset, direction);
      if (!Fits(word.size(), start.m_column, start.m_row, direction)) return false;
    }
    return TailMatches(at, m_strides[direction], word, work);
  }

  // Whether `word`, whose first two letters are at `at` (`offset`) and one
  // `stride` on in `direction`, goes on with the rest of its letters. A
  // word without a zero byte needs no check that it fits: a path leaving
  // the grid meets the zero border first, which no letter of it matches.
  template <bool kHasZero>
  bool MatchesFrom(const std::uint8_t* at, std::uint32_t offset, std::size_t direction,
                   std::ptrdiff_t stride, std::string_view word, std::size_t& work) const {
    if constexpr (kHasZero) {
      const CWordLocation start = LocationOf(offset, direction);
      if (!Fits(word.size(), start.m_column, start.m_row, direction)) return false;
    }
    return TailMatches(at, stride, word, work);
  }
  // Whether `word`, whose first letter is at `at` (`offset`), goes on in
  // kDirection, `stride` a step, with `second` and the rest of its
  // letters. The direction is known when compiling, and with it mostly the
  // stride, so that the neighbour is read at a fixed distance.
  template <std::size_t kDirection, bool kHasZero>
  bool MatchesToward(const std::uint8_t* at, std::uint32_t offset, std::ptrdiff_t stride,
                     std::uint8_t second, std::string_view word, std::size_t& work) const {
    // The neighbour first: it rarely matches, which makes the branch easy
    // to predict, and the border makes it safe to read.
    if (at[stride] != second) return false;
    return MatchesFrom<kHasZero>(at, offset, kDirection, stride, word, work);
  }

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  // The length of a bordered column (kFixedPitch for a grid of up to 30
  // rows: more border below each column), and m_strides[d] the distance to
  // the next letter in direction d.
  std::ptrdiff_t m_pitch = 0;
  std::array<std::ptrdiff_t, 8> m_strides{};
  std::vector<std::uint8_t> m_letters;
};
