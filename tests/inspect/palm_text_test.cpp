// How bytes and dates from a database are shown on the desktop.
#include "inspect/palm_text.h"

#include <gtest/gtest.h>

#include "inspect/palm_date.h"

// A NUL alone must be built with a count, since a string made from a literal ends at the first NUL
// and would be empty. The control bytes below 0x20 map to U+2400 plus the byte, so a TAB, 0x09,
// gives U+2409.
TEST(PalmText, EveryByteBecomesOneVisibleCharacter) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"Zebra 42 ~!", "Zebra 42 ~!"},
      {std::string(1, '\0'), "\u2400"},
      {"a\tb", "a\u2409b"},
      {"\n\r\x1b\x1f", "\u240a\u240d\u241b\u241f"},
      {"\x7f", "\u2421"},
      {"caf\xe9", "caf\u00e9"},
      {"\x80", "\u20ac"},
      // Palm Latin: the card suits, and control codes shown as U+FFFD.
      {"\x8d\x8e\x8f\x90", "\u2666\u2663\u2665\u2660"},
      {"\x81\x9b\x9d\x9e", "\ufffd\ufffd\ufffd\ufffd"},
      {"\x8a\x9f", "\u0160\u0178"},
      {"\xa0\xff", "\u00a0\u00ff"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown, PalmTextToUtf8(c.bytes)) << c.shown;
}

TEST(PalmDate, SecondsFrom1904BecomeCalendarDates) {
  struct Case {
    std::uint32_t seconds;
    const char* date;
  };
  // Day 59, counted from 0, is 29 February: January has 31 days and 1904 is a leap year. The 3661
  // seconds on top are 01:01:01. The last case is the largest 32-bit count.
  const Case cases[] = {
      {0, "1904-01-01 00:00:00"},           {59u * 86400 + 3661, "1904-02-29 01:01:01"},
      {60u * 86400, "1904-03-01 00:00:00"}, {0xB08823AD, "1997-11-07 01:47:25"},
      {0xFFFFFFFF, "2040-02-06 06:28:15"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.date, FormatPalmDate(c.seconds)) << c.seconds;
}
