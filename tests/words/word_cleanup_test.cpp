#include "words/word_cleanup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The clean-up as a string of its own.
std::string CleanWord(std::string_view part, CCaseMode mode, std::string_view strip) {
  std::string scratch;
  return std::string(CleanWord(part, mode, strip, scratch));
}

}  // namespace

TEST(WordCleanup, Order) {
  struct Case {
    std::string part;
    CCaseMode mode;
    std::string strip;
    std::string word;
  };
  const Case cases[] = {
      {"  dog  ", CCaseMode::kKeep, "", "dog"},
      {"\x01\t dog\x1F", CCaseMode::kKeep, "", "dog"},
      {"ice cream", CCaseMode::kKeep, "", "ice cream"},
      {"ice cream", CCaseMode::kKeep, " ", "icecream"},
      {"ab-cd", CCaseMode::kKeep, "-", "abcd"},
      // Removal comes last and is not followed by another trim.
      {"ab -", CCaseMode::kKeep, "-", "ab "},
      {"- ab", CCaseMode::kKeep, "-", " ab"},
      // Case first, then removal: a lower-case letter in the strip set
      // removes nothing once the word is upper-cased.
      {"abc", CCaseMode::kUpper, "b", "ABC"},
      {"ABC", CCaseMode::kLower, "B", "abc"},
      {"AbC", CCaseMode::kLower, "b", "ac"},
      {"Dog", CCaseMode::kKeep, "", "Dog"},
      // Letters above ASCII change case too, when Palm Latin has both.
      {"caf\xE9", CCaseMode::kUpper, "", "CAF\xC9"},
      {"\xC9"
       "clair ",
       CCaseMode::kLower, "",
       "\xE9"
       "clair"},
      {"stra\xDF"
       "e",
       CCaseMode::kUpper, "",
       "STRA\xDF"
       "E"},
      {"x\ty", CCaseMode::kKeep, "\t", "xy"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.word, CleanWord(c.part, c.mode, c.strip)) << c.part;
}

TEST(WordCleanup, SharesTheWordPartOrReusesItsScratch) {
  std::string scratch;
  const std::string part = "  dog \t";
  // Nothing to convert or remove: the word is a view of the part itself.
  const std::string_view kept = CleanWord(part, CCaseMode::kKeep, "", scratch);
  EXPECT_EQ("dog", kept);
  EXPECT_EQ(part.data() + 2, kept.data());
  // A long word, then a short one in the same scratch: nothing of the
  // first may show in the second.
  EXPECT_EQ("ELEPHANT", CleanWord("elephant", CCaseMode::kUpper, "", scratch));
  EXPECT_EQ("OX", CleanWord(" ox ", CCaseMode::kUpper, "", scratch));
  EXPECT_EQ("ct", CleanWord("cat", CCaseMode::kKeep, "a", scratch));
  EXPECT_EQ("", CleanWord("aaa", CCaseMode::kKeep, "a", scratch));
}
