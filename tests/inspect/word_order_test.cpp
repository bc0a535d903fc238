// The order of a sheet's words: a dictionary's, in Palm Latin.
#include "inspect/word_order.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "source/palm_latin.h"
#include "support/test_random.h"

namespace {

// The order as a dictionary's key spells it out, word by word: its letters
// without case and accents, then each byte's accented character (0 for a
// plain one), then whether each is a capital, then the bytes. The sheets
// compare words where they lie instead, a letter at a time, and must come
// to the same order.
struct CReferenceKey {
  std::u32string m_letters;
  std::vector<char32_t> m_accents;
  std::vector<bool> m_capitals;
  std::string m_bytes;
};

std::u32string BaseOf(char32_t c) {
  if (c == 0xC6 || c == 0xE6) return U"ae";
  if (c == 0xDE || c == 0xFE) return U"th";
  if (c == 0xDF) return U"ss";
  if (c == 0x152 || c == 0x153) return U"oe";
  if (c == 0x160 || c == 0x161) return U"s";
  if (c == 0x178 || c == 0xDD || c == 0xFD || c == 0xFF) return U"y";
  if (c == 0x192) return U"f";
  if (c == 0xD0 || c == 0xF0) return U"d";
  if (c == 0xD1 || c == 0xF1) return U"n";
  if (c == 0xC7 || c == 0xE7) return U"c";
  const char32_t low = c >= 0xC0 && c <= 0xDE ? c + 0x20 : c;
  if (low >= 0xE0 && low <= 0xE5) return U"a";
  if (low >= 0xE8 && low <= 0xEB) return U"e";
  if (low >= 0xEC && low <= 0xEF) return U"i";
  if ((low >= 0xF2 && low <= 0xF6) || low == 0xF8) return U"o";
  if (low >= 0xF9 && low <= 0xFC) return U"u";
  return U"";
}

CReferenceKey ReferenceKey(std::string_view word) {
  CReferenceKey key;
  key.m_bytes = word;
  for (char byte : word) {
    const char32_t c = PalmLatinToUnicode(static_cast<std::uint8_t>(byte));
    const std::u32string base = BaseOf(c);
    if (base.empty()) {
      key.m_letters += c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    } else {
      key.m_letters += base;
    }
    key.m_accents.push_back(base.empty() ? 0 : c);
    key.m_capitals.push_back((c >= 'A' && c <= 'Z') ||
                             (c >= 0xC0 && c <= 0xDE && c != 0xD7 && c != 0xDF) || c == 0x152 ||
                             c == 0x160 || c == 0x178);
  }
  return key;
}

bool ReferenceBefore(std::string_view a, std::string_view b) {
  const CReferenceKey x = ReferenceKey(a);
  const CReferenceKey y = ReferenceKey(b);
  return std::tie(x.m_letters, x.m_accents, x.m_capitals, x.m_bytes) <
         std::tie(y.m_letters, y.m_accents, y.m_capitals, y.m_bytes);
}

// `word` as it lies in a grid row written right to left, read back
// towards the left, as a placement heading west is.
CSpelling Westwards(const std::string& reversed) {
  return {reversed.data() + reversed.size() - 1, -1, reversed.size()};
}

}  // namespace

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

TEST(WordOrder, WordsWhereTheyLieSortAsTheirSpeltKeysDo) {
  // Letters that tie without case or accents, joined letters, digits,
  // blanks, signs and the bytes of Palm Latin that are no letters.
  const std::string alphabet =
      "aAeEsSoOyY ß-19\xc6\xe6\xc9\xe9\xe8\xdf\x8a\x9a\x8c\x9c\x9f\xff\xfd\xde\xfe"
      "\xd7\xf7\x83\x80\x95\xd8\xf8\xd1\xf1";
  CTestRandom random(7);
  const auto word = [&] {
    std::string out;
    for (int n = random.Between(0, 5); n > 0; --n)
      out.push_back(alphabet[static_cast<std::size_t>(
          random.Between(0, static_cast<int>(alphabet.size()) - 1))]);
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string a = word();
    const std::string b = random.Between(0, 4) == 0 ? a : word();
    const bool expected = ReferenceBefore(a, b);
    ASSERT_EQ(expected, ComesBefore(a, b)) << "\"" << a << "\" < \"" << b << "\"";
    const std::string ra(a.rbegin(), a.rend());
    const std::string rb(b.rbegin(), b.rend());
    ASSERT_EQ(expected, ComesBefore(Westwards(ra), Westwards(rb)))
        << "\"" << a << "\" < \"" << b << "\" read westwards";
  }
  // Every pair of one or two bytes of the whole set.
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      const std::string a(1, static_cast<char>(x));
      const std::string b = std::string(1, static_cast<char>(y)) + (x % 2 == 0 ? "e" : "");
      ASSERT_EQ(ReferenceBefore(a, b), ComesBefore(a, b)) << x << " " << y;
    }
  }
}
