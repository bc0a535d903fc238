#include "generate/word_automaton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "generate/random_source.h"

namespace {

// The patterns that end at each letter of `text`, read by stepping the
// automaton and following the fallbacks: "pattern@end" each.
std::vector<std::string> Matches(const CWordAutomaton& automaton,
                                 const std::vector<std::string_view>& patterns,
                                 std::string_view text) {
  std::vector<std::string> found;
  CWordAutomaton::CState state = CWordAutomaton::kStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    state = automaton.Step(state, static_cast<std::uint8_t>(text[i]));
    for (CWordAutomaton::CState at = state; automaton.EndsPattern(at);
         at = automaton.Fallback(at)) {
      if (const std::int32_t pattern = automaton.PatternAt(at); pattern >= 0)
        found.push_back(std::string(patterns[static_cast<std::size_t>(pattern)]) + "@" +
                        std::to_string(i));
      if (at == CWordAutomaton::kStart) break;
    }
  }
  return found;
}

// The same, found by comparing at every place.
std::vector<std::string> MatchesByHand(const std::vector<std::string_view>& patterns,
                                       std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t end = 0; end < text.size(); ++end) {
    // Longest first, as the fallbacks come; equal patterns count once.
    std::vector<std::string_view> ending;
    for (const std::string_view pattern : patterns) {
      if (pattern.size() <= end + 1 &&
          text.substr(end + 1 - pattern.size(), pattern.size()) == pattern &&
          std::find(ending.begin(), ending.end(), pattern) == ending.end())
        ending.push_back(pattern);
    }
    std::sort(ending.begin(), ending.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view pattern : ending)
      found.push_back(std::string(pattern) + "@" + std::to_string(end));
  }
  return found;
}

TEST(WordAutomaton, FindsEveryPatternEndingAtEveryLetter) {
  const std::vector<std::string_view> patterns = {"he", "she", "his", "hers", "e", "she"};
  const CWordAutomaton automaton(patterns);
  EXPECT_EQ(MatchesByHand(patterns, "ushershishe"), Matches(automaton, patterns, "ushershishe"));
  EXPECT_EQ((std::vector<std::string>{"she@3", "he@3", "e@3", "hers@5"}),
            Matches(automaton, patterns, "ushers"));
  // The lowest index names equal patterns.
  EXPECT_EQ(1, automaton.PatternAt(automaton.EndOf(5)));
}

TEST(WordAutomaton, AgreesWithASearchByHandOnRandomTexts) {
  CRandomSource random(3);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> storage;
    for (int i = static_cast<int>(random.Below(12)) + 1; i > 0; --i) {
      std::string pattern;
      for (int l = static_cast<int>(random.Below(5)) + 1; l > 0; --l)
        pattern.push_back(static_cast<char>('a' + random.Below(3)));
      storage.push_back(pattern);
    }
    const std::vector<std::string_view> patterns(storage.begin(), storage.end());
    std::string text;
    for (int l = 0; l < 40; ++l) text.push_back(static_cast<char>('a' + random.Below(4)));
    const CWordAutomaton automaton(patterns);
    ASSERT_EQ(MatchesByHand(patterns, text), Matches(automaton, patterns, text)) << text;
  }
}

// A generator builds one automaton puzzle after puzzle in the storage of
// the last: a build after a larger one, with more letters or more states,
// must find what a new automaton finds, whatever the last one left.
TEST(WordAutomaton, RebuiltInPlaceFindsWhatANewOneFinds) {
  CRandomSource random(11);
  CWordAutomaton automaton;
  for (int round = 0; round < 300; ++round) {
    // Large and small sets in turn, over many letters or few.
    const bool large = round % 2 == 0;
    const int letters = large ? 20 : 2 + static_cast<int>(random.Below(3));
    std::vector<std::string> storage;
    for (int i = large ? 40 : static_cast<int>(random.Below(4)) + 1; i > 0; --i) {
      std::string pattern;
      for (int l = static_cast<int>(random.Below(large ? 9 : 4)) + 1; l > 0; --l)
        pattern.push_back(
            static_cast<char>('a' + random.Below(static_cast<std::uint64_t>(letters))));
      storage.push_back(pattern);
    }
    const std::vector<std::string_view> patterns(storage.begin(), storage.end());
    automaton.Build(patterns);
    std::string text;
    for (int l = 0; l < 60; ++l)
      text.push_back(
          static_cast<char>('a' + random.Below(static_cast<std::uint64_t>(letters + 1))));
    ASSERT_EQ(MatchesByHand(patterns, text), Matches(automaton, patterns, text))
        << "round " << round << ": " << text;
    for (std::size_t i = 0; i < patterns.size(); ++i)
      ASSERT_EQ(patterns[i].size(), automaton.Depth(automaton.EndOf(i))) << "round " << round;
  }
}

TEST(WordAutomaton, StepsBeyondItsTableAsWithin) {
  // So many states that only the first levels have table rows.
  CRandomSource random(5);
  std::vector<std::string> storage;
  for (int i = 0; i < 30000; ++i) {
    std::string pattern;
    for (int l = 0; l < 12; ++l) pattern.push_back(static_cast<char>(random.Below(256) | 1));
    storage.push_back(pattern);
  }
  storage.push_back("needle");
  const std::vector<std::string_view> patterns(storage.begin(), storage.end());
  const CWordAutomaton automaton(patterns);
  const std::string text = storage[17].substr(0, 7) + "xneedle" + storage[29999];
  EXPECT_EQ(MatchesByHand(patterns, text), Matches(automaton, patterns, text));
}

TEST(WordAutomaton, TellsWhetherAStateHoldsAnotherPattern) {
  const std::vector<std::string_view> patterns = {"catalog", "cat", "log", "dog", "talon"};
  const CWordAutomaton automaton(patterns);
  EXPECT_TRUE(automaton.HoldsOtherPattern(automaton.EndOf(0)));   // cat, log
  EXPECT_FALSE(automaton.HoldsOtherPattern(automaton.EndOf(1)));  // itself only
  EXPECT_FALSE(automaton.HoldsOtherPattern(automaton.EndOf(4)));
  EXPECT_TRUE(CWordAutomaton().IsEmpty());
  EXPECT_EQ(CWordAutomaton::kStart, CWordAutomaton().Step(CWordAutomaton::kStart, 'a'));
}

}  // namespace
