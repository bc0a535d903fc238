#include "puzzle/start_suffixes.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "support/puzzle_grid.h"
#include "support/reference_search.h"

namespace {

int RowBitsOf(const CPuzzle& puzzle) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(puzzle.m_height - 1)));
}

CStartSuffixes SortedStartsOf(const CPuzzle& puzzle) {
  CStartSuffixes suffixes;
  suffixes.Build(puzzle.m_grid.data(), puzzle.m_width, puzzle.m_height, RowBitsOf(puzzle));
  return suffixes;
}

// The place the plain search finds, as the sorted starts rank it.
std::optional<std::uint32_t> RankOfScan(const CPuzzle& puzzle, const std::string& word) {
  const auto place = ScanForWord(puzzle, word);
  if (!place) return std::nullopt;
  return (static_cast<std::uint32_t>(place->m_column) << RowBitsOf(puzzle) |
          static_cast<std::uint32_t>(place->m_row))
             << 3 |
         static_cast<std::uint32_t>(place->m_direction);
}

std::string Describe(const std::optional<std::uint32_t>& rank) {
  return rank ? std::to_string(*rank) : "none";
}

}  // namespace

// A line of a 255-wide grid is 255 letters, and a word as long: the starts
// must be sorted by all of them, not only by the first 128, or those that
// agree for 128 letters lie in no order a binary search can follow.
TEST(StartSuffixes, FindsWordsAsLongAsTheLongestLine) {
  std::vector<std::string> rows(3, std::string(255, 'A'));
  rows[1][200] = 'B';
  rows[2][254] = 'B';
  const CPuzzle puzzle = Grid(rows);
  const CStartSuffixes suffixes = SortedStartsOf(puzzle);
  std::vector<std::string> words;
  for (const std::size_t length : {127u, 128u, 129u, 130u, 200u, 201u, 254u, 255u, 256u}) {
    words.push_back(std::string(length, 'A'));
    words.push_back(std::string(length - 1, 'A') + 'B');
    words.push_back('B' + std::string(length - 1, 'A'));
  }
  for (const std::string& word : words) {
    EXPECT_EQ(Describe(RankOfScan(puzzle, word)), Describe(suffixes.FirstRank(word)))
        << word.size() << " letters, " << word.front() << " first, " << word.back() << " last";
  }
}

// The count of the word looked up last is kept, so that the count asked
// right after costs nothing; sorting a new grid's starts must drop it, or
// the same word on the next grid is counted as it read on the last.
TEST(StartSuffixes, CountOfTheLastWordIsForgottenWithItsGrid) {
  CStartSuffixes suffixes;
  const CPuzzle first = Grid({"ABAB", "BABA", "ABAB"});
  const CPuzzle second = Grid({"ABXX", "XXXX", "XXXX"});
  suffixes.Build(first.m_grid.data(), first.m_width, first.m_height, RowBitsOf(first));
  ASSERT_TRUE(suffixes.FirstRank("AB").has_value());
  EXPECT_EQ(ScanForPlaces(first, "AB", 100), suffixes.CountStarts("AB"));
  suffixes.Build(second.m_grid.data(), second.m_width, second.m_height, RowBitsOf(second));
  EXPECT_EQ(1u, suffixes.CountStarts("AB"));
  EXPECT_EQ(Describe(RankOfScan(second, "AB")), Describe(suffixes.FirstRank("AB")));
}
