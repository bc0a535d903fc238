#include "puzzle/word_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

TEST(WordSet, TellsEachWordOnlyOnceNew) {
  CWordSet set;
  struct Step {
    std::string word;
    bool fresh;
  };
  const Step steps[] = {
      {"CAT", true},
      {"CAT", false},
      {"CA", true},  // a prefix is another word
      {"CATS", true},
      {"cat", true},  // letters are bytes: case counts
      {"", true},
      {"", false},
      {std::string("A\0B", 3), true},  // any byte, even one that ends C strings
      {"A", true},
      {std::string(255, 'A'), true},
      {std::string(255, 'A'), false},
      {"CATS", false},
  };
  for (const Step& s : steps) EXPECT_EQ(s.fresh, set.Insert(s.word)) << s.word;
  set.Clear();
  EXPECT_TRUE(set.Insert("CAT")) << "after Clear";
}

TEST(WordSet, AgreesWithAnOrderedSetWhileItGrows) {
  // Short words of few letters, so that repeats are common, across enough
  // insertions to grow the table many times, with a Clear in between.
  std::mt19937 random(5);
  for (int round = 0; round < 2; ++round) {
    CWordSet set;
    std::set<std::string> seen;
    for (int i = 0; i < 100000; ++i) {
      std::string word(random() % 12, 'A');
      for (char& letter : word) letter = static_cast<char>('A' + random() % 3);
      ASSERT_EQ(seen.insert(word).second, set.Insert(word)) << i;
      if (round == 1 && i == 50000) {
        set.Clear();
        seen.clear();
      }
    }
  }
}
