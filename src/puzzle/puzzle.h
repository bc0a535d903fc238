// One word-search puzzle: a rectangular grid of letters and the placements
// that say where each of its words lies.
//
// Puzzle block, as stored in the catalogue record; numbers big-endian:
//   offset           size        field
//        0              2        header length, 30 (also where the letters
//                                start)
//        2             20        reserved, zero
//       22              1        width
//       23              1        height
//       24              2        placement count
//       26              4        reserved, zero
//       30   width*height        the letters, row 0 first
//        .        4*count        placements: column, row, length, direction
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "pdb/byte_array.h"

// Direction codes run clockwise from up; columns count rightwards and rows
// downwards.
struct CDirectionStep {
  int m_column;
  int m_row;
};
inline constexpr std::array<CDirectionStep, 8> kDirectionSteps = {{
    {0, -1},   // 0 up
    {1, -1},   // 1 up and right
    {1, 0},    // 2 right
    {1, 1},    // 3 down and right
    {0, 1},    // 4 down
    {-1, 1},   // 5 down and left
    {-1, 0},   // 6 left
    {-1, -1},  // 7 up and left
}};

// Where a word lies: letter i is at column + i * step, row + i * step.
struct CPlacement {
  std::uint8_t m_column = 0;
  std::uint8_t m_row = 0;
  std::uint8_t m_length = 0;
  std::uint8_t m_direction = 0;
  bool operator==(const CPlacement&) const = default;
};

struct CWordLocation {
  int m_column = 0;
  int m_row = 0;
  int m_direction = 0;
  bool operator==(const CWordLocation&) const = default;
};

inline constexpr std::size_t kBlockHeaderSize = 30;

class CWordLocator;

// Where a puzzle keeps the search index of LocateWord(word). A copy of a
// puzzle starts without one and builds its own on its first search.
class CLocatorCache {
 public:
  CLocatorCache();
  ~CLocatorCache();
  CLocatorCache(const CLocatorCache& other);
  CLocatorCache& operator=(const CLocatorCache& other);
  CLocatorCache(CLocatorCache&& other) noexcept;
  CLocatorCache& operator=(CLocatorCache&& other) noexcept;

  std::unique_ptr<CWordLocator> m_locator;
};

class CPuzzle {
 public:
  // The letter at (column, row). Requires a cell inside the grid.
  std::uint8_t CellAt(int column, int row) const;

  // Moves the cursor one cell in `direction` (0 to 7). Returns false when
  // that leaves the grid; the cursor is then not to be used.
  bool Step(int& column, int& row, int direction) const;

  // Where `word` first occurs in the grid, trying start columns left to
  // right, then rows top to bottom, then directions 0 to 7; bytes compare
  // exactly. None when it does not occur or the grid has no cells.
  // The first search indexes the grid (see CWordLocator), so requires a
  // complete grid (m_width x m_height letters) whose letters are not
  // changed afterwards; a grid of another shape or storage is indexed anew.
  std::optional<CWordLocation> LocateWord(std::string_view word) const;
  // The same with the index `locator`, which the caller owns so that its
  // storage serves puzzle after puzzle; it is built anew for this grid
  // when it was built for another.
  std::optional<CWordLocation> LocateWord(std::string_view word, CWordLocator& locator) const;

  // Whether the grid reads `word` at `placement`, which must lie in the
  // grid for all of the word's letters (a placement the grid gave for a
  // word of that length).
  bool Reads(std::string_view word, const CPlacement& placement) const {
    const CDirectionStep step = kDirectionSteps[placement.m_direction];
    const std::ptrdiff_t stride = step.m_row * std::ptrdiff_t{m_width} + step.m_column;
    std::ptrdiff_t cell = placement.m_row * std::ptrdiff_t{m_width} + placement.m_column;
    for (const char letter : word) {
      if (m_grid[static_cast<std::size_t>(cell)] != static_cast<std::uint8_t>(letter)) return false;
      cell += stride;
    }
    return true;
  }

  // Writes this puzzle's BlockSize() bytes of block at `out`.
  void WriteBlock(std::uint8_t* out) const;
  // Appends this puzzle's block at the end of `out`.
  void AppendBlock(CByteArray& out) const;
  // The size of that block.
  std::size_t BlockSize() const;

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  CByteArray m_grid;
  std::vector<CPlacement> m_placements;

 private:
  // A cache of the grid: searching does not change the puzzle.
  mutable CLocatorCache m_index;
};
