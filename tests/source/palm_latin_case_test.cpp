#include "source/palm_latin_case.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/unicode_case.h"

namespace {

std::string Byte(unsigned octet) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", octet);
  return text;
}

}  // namespace

// Every byte against the Unicode case of the character the handheld shows
// for it: the partner where Palm Latin holds it, the byte itself where it
// does not.
TEST(PalmLatinCase, FollowsUnicodeWherePalmLatinHoldsBothCases) {
  int partners = 0;
  for (unsigned octet = 0; octet < 256; ++octet) {
    const auto c = static_cast<char>(octet);
    EXPECT_EQ(static_cast<std::uint8_t>(CaseByUnicode(c, 2)),
              PalmLatinUpper(static_cast<std::uint8_t>(octet)))
        << Byte(octet);
    EXPECT_EQ(static_cast<std::uint8_t>(CaseByUnicode(c, 1)),
              PalmLatinLower(static_cast<std::uint8_t>(octet)))
        << Byte(octet);
    partners += PalmLatinUpper(static_cast<std::uint8_t>(octet)) != octet;
  }
  // a-z; the 31 small letters of 0xE0-0xFF but the division sign (y
  // diaeresis has its capital at 0x9F); s caron and oe.
  EXPECT_EQ(26 + 31 + 2, partners);
}

TEST(PalmLatinCase, NamedLetters) {
  struct Case {
    const char* name;
    std::uint8_t lower;
    std::uint8_t upper;
  };
  const Case pairs[] = {
      {"e acute", 0xE9, 0xC9},  {"a grave", 0xE0, 0xC0},     {"c cedilla", 0xE7, 0xC7},
      {"o stroke", 0xF8, 0xD8}, {"thorn", 0xFE, 0xDE},       {"oe", 0x9C, 0x8C},
      {"s caron", 0x9A, 0x8A},  {"y diaeresis", 0xFF, 0x9F}, {"z", 'z', 'Z'},
  };
  for (const Case& c : pairs) {
    EXPECT_EQ(c.upper, PalmLatinUpper(c.lower)) << c.name;
    EXPECT_EQ(c.lower, PalmLatinLower(c.upper)) << c.name;
    EXPECT_EQ(c.upper, PalmLatinUpper(c.upper)) << c.name;
    EXPECT_EQ(c.lower, PalmLatinLower(c.lower)) << c.name;
  }
  // No partner in Palm Latin: sharp s, f with hook, the micro sign, the
  // ordinal indicators, the club suit and the control code where
  // Windows-1252 has Z and z with caron, the multiplication and division
  // signs.
  for (const unsigned byte : {0xDFu, 0x83u, 0xB5u, 0xAAu, 0xBAu, 0x8Eu, 0x9Eu, 0xD7u, 0xF7u}) {
    const auto alone = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(alone, PalmLatinUpper(alone)) << Byte(alone);
    EXPECT_EQ(alone, PalmLatinLower(alone)) << Byte(alone);
  }
}
