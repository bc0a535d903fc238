#include "puzzle/word_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

CPuzzle GridOf(std::int32_t width, std::int32_t height, const std::string& letters) {
  CPuzzle puzzle;
  puzzle.m_width = width;
  puzzle.m_height = height;
  puzzle.m_grid.assign(letters.begin(), letters.end());
  return puzzle;
}

constexpr std::uint8_t kRight = 2;
constexpr std::uint8_t kDown = 4;

}  // namespace

// The set keeps no letters: it reads them in the grid at the placement a
// word was added with, so a word is told by those letters and its length.
TEST(WordSet, TellsAWordByTheLettersAtItsPlacement) {
  const CPuzzle puzzle = GridOf(4, 3,
                                "CATS"
                                "ATCA"
                                "TACT");
  CWordSet set;
  EXPECT_FALSE(set.Contains("CAT", puzzle)) << "empty";
  set.Insert("CAT", {0, 0, 3, kRight}, puzzle);
  struct Step {
    const char* word;
    bool listed;
  };
  const Step steps[] = {
      {"CAT", true},   {"CA", false},   // a prefix is another word
      {"CATS", false}, {"cat", false},  // letters are bytes: case counts
      {"TAC", false},  {"ATC", false}, {"", false},
  };
  for (const Step& s : steps) EXPECT_EQ(s.listed, set.Contains(s.word, puzzle)) << s.word;
  // The same letters read elsewhere (column 0, downwards) are the same word.
  set.Insert("CAT", {0, 0, 3, kDown}, puzzle);
  set.Insert("CA", {0, 0, 2, kDown}, puzzle);
  EXPECT_TRUE(set.Contains("CA", puzzle));
  EXPECT_TRUE(set.Contains("CAT", puzzle));
  set.Clear();
  EXPECT_FALSE(set.Contains("CAT", puzzle)) << "after Clear";
  EXPECT_FALSE(set.Contains("CA", puzzle)) << "after Clear";
}

// Words read off a grid of three letters, so that the same word comes at
// many placements and different words share their hash now and then,
// across enough words to grow the table many times, with a Clear between.
TEST(WordSet, AgreesWithAnOrderedSetWhileItGrows) {
  std::mt19937 random(5);
  const std::int32_t side = 40;
  std::string letters(side * side, 'A');
  for (char& letter : letters) letter = static_cast<char>('A' + random() % 3);
  const CPuzzle puzzle = GridOf(side, side, letters);
  for (int round = 0; round < 2; ++round) {
    CWordSet set;
    std::set<std::string> seen;
    for (int i = 0; i < 100000; ++i) {
      const auto direction = static_cast<std::uint8_t>(random() % 8);
      const CDirectionStep step = kDirectionSteps[direction];
      const auto length = static_cast<std::int32_t>(1 + random() % 12);
      // A start from which the word fits.
      const auto span = [&](int stride) {
        return static_cast<unsigned>(stride == 0 ? side : side - length + 1);
      };
      std::int32_t column = static_cast<std::int32_t>(random() % span(step.m_column));
      std::int32_t row = static_cast<std::int32_t>(random() % span(step.m_row));
      if (step.m_column < 0) column += length - 1;
      if (step.m_row < 0) row += length - 1;
      std::string word;
      for (std::int32_t k = 0; k < length; ++k)
        word += letters[static_cast<std::size_t>((row + k * step.m_row) * side + column +
                                                 k * step.m_column)];
      // A word the grid cannot read at all is never listed.
      ASSERT_FALSE(set.Contains(word + "D", puzzle)) << i;
      ASSERT_EQ(seen.count(word) == 1, set.Contains(word, puzzle)) << i << " " << word;
      set.Insert(word,
                 {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row),
                  static_cast<std::uint8_t>(length), direction},
                 puzzle);
      seen.insert(word);
      ASSERT_TRUE(set.Contains(word, puzzle)) << i;
      if (round == 1 && i == 50000) {
        set.Clear();
        seen.clear();
      }
    }
  }
}
