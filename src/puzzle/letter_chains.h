// The locator's first way, for the usual puzzle: the cells of each letter
// linked in search order, so that a word is tried only at the cells of its
// first letter, eight neighbours each, until a match. Costs some six
// instructions a cell to build and nothing to keep, and serves any word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "puzzle/bordered_grid.h"

class CLetterChains {
 public:
  static constexpr std::uint32_t kNoCell = 0xFFFFFFFF;

  // Copies the `size` letters of `source` (row after row, in the shape
  // `grid` has taken) into `grid`, and links each letter's cells.
  void CopyAndLink(const std::uint8_t* source, std::size_t size, CBorderedGrid& grid);
  bool Built() const { return m_built; }
  void Forget() { m_built = false; }

  // The first place in search order from which `grid` reads `word` (of two
  // letters or more), trying the cells of its first letter. Adds the starts
  // tried to `tried` and what they cost to `work`, and gives up, setting
  // `gaveUp`, once `work` passes `budget`.
  std::optional<CWordLocation> Scan(const CBorderedGrid& grid, std::string_view word, bool hasZero,
                                    std::size_t& tried, std::size_t& work, std::size_t budget,
                                    bool& gaveUp) const;
  // The starts from which `grid` reads `word` (of two letters or more),
  // whose first place is `first`: only the starts after it are tried. None
  // once `work` has passed `budget`.
  std::optional<std::size_t> CountStarts(const CBorderedGrid& grid, std::string_view word,
                                         const CWordLocation& first, bool hasZero,
                                         std::size_t& work, std::size_t budget) const;

  // A word holding a letter that few cells hold is searched from those
  // cells instead: a grid of one letter but for a few cells defeats the
  // scans at the first letter's cells and the index alike, and sorting its
  // starts costs some 60 instructions a start, where a few cells cost
  // eight starts each.
  static constexpr std::uint8_t kFewCells = 16;
  // The place in `word` of a letter that at most kFewCells cells hold (and
  // some do), the one the fewest hold; none for a grid that has no such
  // letter, or a word that holds none.
  std::optional<std::size_t> RareLetterOf(std::string_view word);
  // Whether some letter of the grid has at most kFewCells cells.
  bool HasRareLetter() { return m_fewCellsKnown ? m_hasRareLetter : KnowFewCells(); }
  // As Scan and CountStarts (all the starts), trying the cells of the
  // letter at `at` in `word`, in each direction from where the word would
  // start. Add what they cost to `work`.
  std::optional<CWordLocation> ScanAround(const CBorderedGrid& grid, std::string_view word,
                                          std::size_t at, std::size_t& work) const;
  std::size_t CountStartsAround(const CBorderedGrid& grid, std::string_view word, std::size_t at,
                                std::size_t& work) const;
  // Calls `visit` with the starts after `first` (a place of `word`, of two
  // letters or more, without a zero byte) from which the grid reads it, in
  // search order, as CountStarts tries them, until `visit` returns false.
  // Adds what it cost to `work`.
  void ForStartsAfter(const CBorderedGrid& grid, std::string_view word, const CWordLocation& first,
                      std::size_t& work,
                      const std::function<bool(const CWordLocation&)>& visit) const;
  // The same starts' ranks (offset << 3 | direction), in search order.
  void RanksAround(const CBorderedGrid& grid, std::string_view word, std::size_t at,
                   std::size_t& work, std::vector<std::uint32_t>& ranks) const;

  // The offset of the first cell of `letter` in search order, then of the
  // cell after `offset`; kNoCell ends.
  std::uint32_t FirstCellOf(std::uint8_t letter) const { return m_firstCell[letter]; }
  std::uint32_t NextCell(std::uint32_t offset) const { return m_next[offset]; }
  std::size_t CountCellsOf(std::uint8_t letter) const;
  // How many letters the grid holds.
  std::size_t CountLetters() const;

 private:
  template <bool kHasZero, std::ptrdiff_t kPitch>
  std::optional<CWordLocation> ScanCells(const CBorderedGrid& grid, std::string_view word,
                                         std::size_t& tried, std::size_t& work, std::size_t budget,
                                         bool& gaveUp) const;
  template <bool kHasZero, std::ptrdiff_t kPitch>
  std::optional<std::size_t> CountAtCells(const CBorderedGrid& grid, std::string_view word,
                                          const CWordLocation& first, std::size_t& work,
                                          std::size_t budget) const;
  void CopyColumnByColumn(const std::uint8_t* source, CBorderedGrid& grid);
  // Sets m_fewCells and m_hasRareLetter; gives the latter.
  bool KnowFewCells();
  // Calls visit(offset, direction) for each start from which `grid` reads
  // `word`, found from the cells of its letter at `at`.
  template <typename CVisit>
  void ForEachStartAround(const CBorderedGrid& grid, std::string_view word, std::size_t at,
                          std::size_t& work, const CVisit& visit) const;
  void CopyTransposed(const std::uint8_t* source, std::size_t size, CBorderedGrid& grid);

  bool m_built = false;
  std::array<std::uint32_t, 256> m_firstCell{};
  std::vector<std::uint32_t> m_next;
  // Once asked for: the cells of each letter, up to kFewCells + 1, and
  // whether some letter the grid holds has at most kFewCells of them.
  bool m_fewCellsKnown = false;
  std::array<std::uint8_t, 256> m_fewCells{};
  bool m_hasRareLetter = false;
};
