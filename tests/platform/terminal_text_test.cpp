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

// Plain text is taken eight bytes at a time: a byte that is no printable
// ASCII is found wherever it lies against those blocks, and the bytes
// around it that are still shown as they are.
TEST(TerminalText, EveryByteAtEveryPlaceOfABlock) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto octet = static_cast<unsigned char>(byte);
    // What one byte alone shows as, from the table above's rules: printable
    // ASCII and 0xA0 or above as it is, any other a \xNN escape.
    std::string alone(1, static_cast<char>(octet));
    if (octet < 0x20 || (octet >= 0x7F && octet <= 0x9F)) {
      constexpr char kHex[] = "0123456789ABCDEF";
      alone = std::string("\\x") + kHex[octet >> 4] + kHex[octet & 0xF];
    }
    for (std::size_t at = 0; at < 17; ++at) {
      std::string text(17, 'a');
      text[at] = static_cast<char>(octet);
      std::string expected(17, 'a');
      expected.replace(at, 1, alone);
      EXPECT_EQ(expected, ShowOutsideText(text)) << "byte " << byte << " at " << at;
    }
  }
}
