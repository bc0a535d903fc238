#include "puzzle/nearby_places.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "support/reference_search.h"
#include "support/test_random.h"

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

CPuzzle Grid(int width, int height, const std::string& letters) {
  CPuzzle puzzle;
  puzzle.m_width = width;
  puzzle.m_height = height;
  puzzle.m_grid.assign(letters.begin(), letters.end());
  return puzzle;
}

}  // namespace

// Every place but the first, each once, in search order: held to the
// reference count on random small grids of few letters, where words read
// in many places, palindromes and single letters among them.
TEST(NearbyPlaces, OtherPlacesAreEveryPlaceButTheFirst) {
  CTestRandom random(7);
  CNearbyPlaces nearby;
  for (int round = 0; round < 400; ++round) {
    const int width = random.Between(1, 6);
    const int height = random.Between(1, 6);
    std::string letters;
    for (int i = 0; i < width * height; ++i) letters.push_back("AB"[random.Below(2)]);
    const CPuzzle puzzle = Grid(width, height, letters);
    std::string word;
    for (int i = random.Between(1, 4); i > 0; --i) word.push_back("AB"[random.Below(2)]);
    const auto first = ScanForWord(puzzle, word);
    if (!first) continue;
    nearby.Start(puzzle, kNoLimit);
    const auto others = nearby.OtherPlaces(word, *first, kNoLimit);
    EXPECT_EQ(ScanForPlaces(puzzle, word, kNoLimit), others.size() + 1)
        << word << " in " << letters << " " << width << "x" << height;
    for (std::size_t i = 0; i < others.size(); ++i) {
      const auto& a = i == 0 ? *first : others[i - 1];
      const auto& b = others[i];
      EXPECT_TRUE(std::tie(a.m_column, a.m_row, a.m_direction) <
                  std::tie(b.m_column, b.m_row, b.m_direction))
          << word << " in " << letters;
    }
    // The first few are the first few of all.
    if (others.size() > 2) {
      nearby.Start(puzzle, kNoLimit);
      EXPECT_EQ(std::vector(others.begin(), others.begin() + 2),
                nearby.OtherPlaces(word, *first, 2));
    }
  }
}

// A grid of one letter, and words that all but match it: what the messages
// spend stays within the budget, and a spent budget ends the scan with
// what it found.
TEST(NearbyPlaces, TheBudgetBoundsTheScans) {
  const CPuzzle puzzle = Grid(255, 255, std::string(255 * 255, 'A'));
  const std::string word = std::string(200, 'A') + "B";
  CNearbyPlaces nearby;
  nearby.Start(puzzle, 10000);
  EXPECT_FALSE(nearby.PlaceButOneLetter(word + "B"));
  EXPECT_EQ(0u, nearby.Budget());
  nearby.Start(puzzle, 10000);
  const auto nearly = nearby.PlaceButOneLetter(word);
  ASSERT_TRUE(nearly);
  EXPECT_EQ((CWordLocation{0, 0, 2}), *nearly);
  nearby.Start(puzzle, 255 * 255 - 1);
  EXPECT_TRUE(nearby.OtherPlaces("AA", {0, 0, 2}, 3).empty()) << "too little to start";
  // Enough to start, and for one start's two letters.
  nearby.Start(puzzle, 255 * 255 + 1 + 2);
  EXPECT_EQ(1u, nearby.OtherPlaces("AA", {0, 0, 2}, 3).size());
  // The grid's own budget allows all its words many scans.
  nearby.Start(puzzle);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(3u, nearby.OtherPlaces("AAA", {0, 0, 2}, 3).size());
}

TEST(NearbyPlaces, OneLetterApart) {
  const CPuzzle puzzle = Grid(3, 3, "CATODEWEB");
  struct Case {
    const char* word;
    std::optional<CWordLocation> place;
  };
  const Case cases[] = {
      {"CAB", CWordLocation{0, 0, 2}},                        // CAT, east
      {"COB", CWordLocation{0, 0, 3}},                        // CDB, south-east, before COW south
      {"TEA", CWordLocation{2, 0, 4}},                        // TEB, south
      {"CUP", std::nullopt},           {"CA", std::nullopt},  // too short to be a slip
  };
  CNearbyPlaces nearby;
  for (const auto& c : cases) {
    nearby.Start(puzzle, kNoLimit);
    EXPECT_EQ(c.place, nearby.PlaceButOneLetter(c.word)) << c.word;
  }
}
