// The order of a sheet's words: a dictionary's, in Palm Latin.
#include "inspect/word_order.h"

#include <gtest/gtest.h>

TEST(WordOrder, WordsComeInADictionarysOrder) {
  // Each pair in order: the first comes before the second, never after.
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"ABBEY", "ACORN"},
      {"CAT", "CATALOG"},
      {"apple", "BANANA"},   // case does not decide the letters' order
      {"\xc6SOP", "AFTER"},  // Æ is AE
      {"ABBEY", "\xc6SOP"},
      {"EAGLE",
       "\xc9"
       "COLE"},  // É is E
      {"\xc9"
       "COLE",
       "EDGE"},
      {"ECOLE",
       "\xc9"
       "COLE"},            // unaccented first where the letters tie
      {"zebra", "ZEBRA"},  // then small before capital
      {"STRASSE",
       "STRA\xdf"
       "E"},  // ß is SS
      {"\x8a"
       "ALT",
       "SAM"},  // Š is S
      {"\x8c"
       "UVRE",
       "OEUVRES"},  // Œ is OE
      {"NINA",
       "NI\xd1"
       "A"},
      {"\xd1"
       "ANDU",
       "NANDUS"},
      {"OSLO",
       "\xd8"
       "STER"},        // Ø is O
      {"A B", "AB"},   // a space before any letter
      {"R2D2", "RA"},  // digits before letters
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ComesBefore(c.first, c.second)) << c.first << " < " << c.second;
    EXPECT_FALSE(ComesBefore(c.second, c.first)) << c.second << " < " << c.first;
  }
  EXPECT_FALSE(ComesBefore("SAME", "SAME"));
}

TEST(WordOrder, ASheetSortsItsWordsOrKeepsTheSourcesOrder) {
  const std::vector<std::string> words = {"ZEBRA",
                                          "\xc9"
                                          "COLE",
                                          "ABBEY",
                                          "\xc6SOP",
                                          "EAGLE",
                                          "zebra"};
  EXPECT_EQ((std::vector<std::size_t>{2, 3, 4, 1, 5, 0}),
            OrderWords(words, CWordOrder::kAlphabetical));
  EXPECT_EQ((std::vector<std::size_t>{0, 1, 2, 3, 4, 5}), OrderWords(words, CWordOrder::kSource));
  EXPECT_TRUE(OrderWords(std::vector<std::string>{}, CWordOrder::kAlphabetical).empty());
  EXPECT_EQ(CWordOrder::kSource, ParseWordOrder("source"));
  EXPECT_EQ(CWordOrder::kAlphabetical, ParseWordOrder("alphabetical"));
  EXPECT_FALSE(ParseWordOrder("Source").has_value());
}

TEST(WordOrder, ABlankHasAMarkForEachLetterAndDigit) {
  for (const char* marked : {"a", "Z", "7", "\xc0", "\xe9", "\xff", "\x8a", "\x9c", "\x83"})
    EXPECT_TRUE(IsLetterOrDigit(*marked)) << marked;
  for (const char* shown : {" ", "-", "'", ".", "\xd7", "\xf7", "\xa9", "\x8d", "\x99"})
    EXPECT_FALSE(IsLetterOrDigit(*shown)) << shown;
}
