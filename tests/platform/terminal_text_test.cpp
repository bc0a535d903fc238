#include "platform/terminal_text.h"

#include <gtest/gtest.h>

TEST(TerminalText, ControlBytesOfEveryKindAreWrittenOut) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {"plain words.txt", "plain words.txt"},
      {"no\x1B[2Jfile.txt", "no\\x1B[2Jfile.txt"},
      {"-\x1B]0;x\x07", "-\\x1B]0;x\\x07"},
      {"a\nb\tc\rd", "a\\x0Ab\\x09c\\x0Dd"},
      {"del\x7F", "del\\x7F"},
      // UTF-8: letters stay, C1 controls are shown by their code point.
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\u009B2J"},
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009F\xC2\xA0"},
      // Bytes of no UTF-8 character: 0x80-0x9F are C1 controls to a
      // terminal that reads 8-bit, the rest stay as they are.
      {"caf\xE9", "caf\xE9"},
      {"\x9B"
       "2J",
       "\\x9B2J"},
      {"\xE9\x9B", "\xE9\\x9B"},
      {"\xC2", "\xC2"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, ShowOutsideText(c.text)) << c.text;
}

TEST(TerminalText, AMessageIsAlwaysOneLine) {
  EXPECT_EQ("Error in puzzle title! Format: #puzzle \"x\"",
            OneTerminalLine("Error in puzzle title!\n   Format: #puzzle \"x\""));
  EXPECT_EQ("a b", OneTerminalLine("a\n\n  b"));
  EXPECT_EQ("\"x\\x0Dy\" \\x1B", OneTerminalLine("\"x\ry\"\n\x1B"));
  std::string appended = "file:3: ";
  AppendOneTerminalLine(appended, "two\nlines");
  EXPECT_EQ("file:3: two lines", appended);
}
