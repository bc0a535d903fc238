// The two ways of finding a word inside another, through the words'
// automaton and by stretches, find the same fault and name it alike.
#include "generate/word_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/random_source.h"
#include "generate/word_windows.h"

namespace {

std::string Described(const std::optional<CLineError>& fault) {
  return fault ? std::to_string(fault->m_line) + ": " + fault->m_text : "none";
}

TEST(WordRules, BothWaysFindTheSameWordInsideAnother) {
  CRandomSource random(7);
  const CForbiddenWords forbidden;
  int faults = 0;
  for (int round = 0; round < 400; ++round) {
    // Few letters, so that words lie in each other often, and both ways
    // round; a word listed twice is no case here.
    std::vector<std::string> words;
    while (words.size() < 2 + random.Below(8)) {
      std::string word;
      for (auto l = random.Below(6) + 1; l > 0; --l)
        word.push_back(static_cast<char>('A' + random.Below(3)));
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
    std::vector<std::uint32_t> lines;
    for (std::size_t i = 0; i < words.size(); ++i)
      lines.push_back(static_cast<std::uint32_t>(i + 4));
    std::vector<std::string> reversed;
    CWordAutomaton automaton;
    BuildWordsBothWays(words, reversed, automaton);
    const auto byAutomaton = CheckPuzzleWords({words, lines}, &automaton, forbidden, "", false);
    const auto byStretches = CheckPuzzleWords({words, lines}, nullptr, forbidden, "", false);
    ASSERT_EQ(Described(byAutomaton), Described(byStretches)) << round;
    faults += byAutomaton ? 1 : 0;
  }
  // Most rounds have a fault, some none.
  EXPECT_GT(faults, 200);
  EXPECT_LT(faults, 400);
}

TEST(WordRules, ComparesByStretchesOnlyManyLettersOfFewLengths) {
  EXPECT_FALSE(ComparesByStretches(std::vector<std::string>(20, "ABCDEFG")));
  std::vector<std::string> long255(5000, std::string(255, 'A'));
  EXPECT_TRUE(ComparesByStretches(long255));
  std::vector<std::string> mixed;
  for (int i = 0; i < 10000; ++i)
    mixed.push_back(std::string(static_cast<std::size_t>(100 + i % 150), 'A'));
  EXPECT_FALSE(ComparesByStretches(mixed));
}

}  // namespace
