/*
 * Checks the text conversions against tables of inputs and expected results. Well-formed text, and
 * lone surrogates too, must go from UTF-8 to UTF-16 and back unchanged, while other malformed
 * bytes become U+FFFD and make IsUtf8 say no. The byte-by-byte check of Windows-1252 goes on
 * through Utf16FromUtf8, so it relies on that conversion as well. The last table cuts the program
 * name off a command line.
 */
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A lone surrogate in UTF-16 and the three bytes that carry it in UTF-8.
const std::u16string kLoneHigh(1, static_cast<char16_t>(0xD83D));
// Put behind kLoneHigh this would complete the pair D83D DE00, which is U+1F600 and takes four
// bytes in UTF-8, so the table joins the two only with the low one first.
const std::u16string kLoneLow(1, static_cast<char16_t>(0xDE00));

}  // namespace

TEST(WideText, Utf8AndUtf16BothWays) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"ASCII", "words.txt", u"words.txt"},
      {"two bytes", "caf\xC3\xA9.txt", u"caf\u00E9.txt"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes, a pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"highest character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"lone high surrogate",
       "a\xED\xA0\xBD"
       "b",
       u"a" + kLoneHigh + u"b"},
      {"lone low surrogate", "\xED\xB8\x80", kLoneLow},
      {"low before high", "\xED\xB8\x80\xED\xA0\xBD", kLoneLow + kLoneHigh},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.utf16, Utf16FromUtf8(c.utf8)) << c.name;
    EXPECT_EQ(c.utf8, Utf8FromUtf16(c.utf16)) << c.name;
    EXPECT_TRUE(IsUtf8(c.utf8)) << c.name;
  }
}

// What no UTF-16 gives: each byte outside a whole character is one U+FFFD,
// and the characters around it survive.
TEST(WideText, BytesThatAreNoUtf8) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"Windows-1252", "caf\xE9", u"caf\uFFFD"},
      {"lone continuation",
       "\x80"
       "a",
       u"\uFFFD"
       "a"},
      {"cut off at the end", "a\xE2\x82", u"a\uFFFD\uFFFD"},
      {"cut off by ASCII", "\xE2\x82z", u"\uFFFD\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"never a lead byte", "\xFF\xC1", u"\uFFFD\uFFFD"},
  };
  // Only one direction is checked, since U+FFFD no longer tells which byte it replaced.
  for (const auto& c : cases) {
    EXPECT_EQ(c.utf16, Utf16FromUtf8(c.utf8)) << c.name;
    EXPECT_FALSE(IsUtf8(c.utf8)) << c.name;
  }
}

TEST(WideText, Windows1252) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  // The five bytes without a character in Windows-1252, such as 0x81, keep their number as a
  // control character: U+0081, in UTF-8 C2 81. The last case gives its length because a plain
  // literal would end at the zero byte.
  const Case cases[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},          // euro sign
      {"\x8E\x9E", "\xC5\xBD\xC5\xBE"},  // Z and z with caron
      {"\x9F\xFF", "\xC5\xB8\xC3\xBF"},  // Y and y with diaeresis
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\xA0", "\xC2\xA0"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.utf8, Utf8FromWindows1252(c.bytes)) << c.bytes;
  // Every byte gives one character, and ASCII stays itself.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    const std::u16string wide = Utf16FromUtf8(Utf8FromWindows1252(one));
    ASSERT_EQ(1u, wide.size()) << byte;
    // Bytes 0x80 to 0x9F are left out because many change their number: 0x80 becomes U+20AC.
    if (byte < 0x80 || byte >= 0xA0) {
      EXPECT_EQ(byte, wide[0]) << byte;
    }
  }
}

TEST(WideText, ArgumentsBehindProgramName) {
  struct Case {
    const char* line;
    const char* arguments;
  };
  // A quoted name ends at its closing quote even with no blank behind it, and an unclosed one
  // takes the rest of the line. Quotes around the arguments stay.
  const Case cases[] = {
      {"plexary.exe words.txt -s", "words.txt -s"},
      {"plexary.exe", ""},
      {"plexary.exe   ", ""},
      {"plexary.exe\t\"my words.txt\" -wu", "\"my words.txt\" -wu"},
      {"\"C:\\Program Files\\plexary.exe\" caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
      {"\"C:\\My Files\\plexary.exe\"", ""},
      {"\"unclosed name", ""},
      {"\"\"words.txt", "words.txt"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.arguments, ArgumentsBehindProgramName(c.line)) << c.line;
}
