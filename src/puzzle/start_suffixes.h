// The locator's last resort, for grids where trying starts costs more
// than it should: one letter everywhere, two letters in a lattice, words
// that agree with the grid for most of their length at thousands of
// starts. Every start of the grid (a cell and a direction) is sorted by the
// letters it reads up to the grid's edge, so that the starts reading a
// word lie side by side; of those, the one first in the plain search's
// order is found by a range minimum over their search ranks. A word then
// costs about its length times the logarithm of the number of starts,
// whatever the grid holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CStartSuffixes {
 public:
  // Sorts the starts of the `width` x `height` grid `letters` (row after
  // row); a start's search rank is (column << rowBits | row) << 3 |
  // direction. The rank of every start must fit 32 bits.
  void Build(const std::uint8_t* letters, std::int32_t width, std::int32_t height, int rowBits);
  bool Built() const { return m_built; }
  void Forget() { m_built = false; }

  // The least search rank of a start from which the grid reads `word`;
  // none when no start does. `word` must not be empty nor hold a zero
  // byte, which ends each line of starts here.
  std::optional<std::uint32_t> FirstRank(std::string_view word) const;
  // The number of starts from which the grid reads `word`, on the same
  // terms. Asked right after FirstRank for the same word, it costs nothing:
  // the count of the last word looked up is kept.
  std::size_t CountStarts(std::string_view word) const;
  // The search ranks of the starts from which the grid reads `word`, in
  // order, into `ranks`, when there are at most `most` of them; false,
  // giving none, when there are more.
  bool RanksOf(std::string_view word, std::size_t most, std::vector<std::uint32_t>& ranks) const;

 private:
  int Compare(std::uint32_t position, std::string_view word) const;
  // The positions of m_order whose starts read `word`.
  std::pair<std::size_t, std::size_t> RangeOf(std::string_view word) const;
  std::uint32_t LeastKey(std::size_t begin, std::size_t end) const;
  template <typename CVisit>
  static void WalkLines(const std::uint8_t* letters, std::int32_t width, std::int32_t height,
                        int rowBits, const CVisit& visit);
  void SortStarts(const std::uint8_t* letters, std::int32_t width, std::int32_t height,
                  int rowBits);
  void BuildMinima();

  bool m_built = false;
  // The grid read along each line of each direction, each line ended by a
  // zero byte.
  std::vector<std::uint8_t> m_text;
  // Positions of m_text by the letters read from them (the first 256 are
  // enough: no word is longer than a line), and their search ranks.
  std::vector<std::uint32_t> m_order;
  std::vector<std::uint32_t> m_keys;
  // Least key of each block of kBlock keys, then of each 2, 4, 8 ... blocks
  // in turn: level l holds m_blocks entries from m_levels[l * m_blocks].
  std::size_t m_blocks = 0;
  std::vector<std::uint32_t> m_levels;
  // The last word FirstRank looked up, and its count of starts.
  mutable std::string m_lastWord;
  mutable std::size_t m_lastCount = 0;
};
