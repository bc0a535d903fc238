#include "generate/fill_letters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(FillLetters, DrawsEachLetterAsOftenAsTheWordsUseIt) {
  // Blanks and control bytes are no fill, nor is a word of one letter.
  const std::vector<std::string> words = {"EEEA", "E A", "Q\tB", "B"};
  const CFillLetters fill = CFillLetters::Counted(words, "B");
  EXPECT_EQ("AEQ", fill.Distinct());
  CRandomSource random(1);
  std::map<std::uint8_t, int> drawn;
  for (int i = 0; i < 60000; ++i) ++drawn[fill.Draw(random)];
  // E 4 of 7, A 2 of 7, Q 1 of 7.
  EXPECT_NEAR(60000 * 4 / 7, drawn['E'], 600);
  EXPECT_NEAR(60000 * 2 / 7, drawn['A'], 600);
  EXPECT_NEAR(60000 / 7, drawn['Q'], 600);
  EXPECT_EQ(3u, drawn.size());
}

TEST(FillLetters, GivenLettersCountAsOftenAsGivenAndTheOthersFollowByWeight) {
  const CFillLetters fill = CFillLetters::Given("XXXYZW", "W");
  EXPECT_EQ("XYZ", fill.Distinct());
  CRandomSource random(2);
  std::vector<std::uint8_t> order;
  std::map<std::uint8_t, int> firstAfterY;
  for (int i = 0; i < 10000; ++i) {
    fill.DrawOthers('Y', random, order);
    ASSERT_EQ(2u, order.size());
    EXPECT_NE(order[0], order[1]);
    ++firstAfterY[order[0]];
  }
  // X weighs three times Z.
  EXPECT_NEAR(7500, firstAfterY['X'], 300);
  EXPECT_TRUE(CFillLetters::Given("W", "W").IsEmpty());
}

}  // namespace
