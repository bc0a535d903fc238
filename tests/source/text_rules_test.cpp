#include "source/text_rules.h"

#include <gtest/gtest.h>

TEST(TextRules, BlankOrComment) {
  struct Case { std::string text; bool skipped; };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {" \t \x01", true},
      {"; a comment", true},
      {"  \t;indented comment", true},
      {"#title \"Zoo\"", false},
      {"x", false},
      {"a;b", false},
      {"  word ;", false},
      // Bytes 0x80-0xFF are letters of the handheld's character set.
      {"\xE9", false},
      {"  \xE9t\xE9", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.skipped, IsBlankOrComment(c.text)) << '"' << c.text << '"';
}

TEST(TextRules, TrimsBlanksButKeepsHighBytes) {
  EXPECT_EQ("word", TrimRight("word \t\x01"));
  EXPECT_EQ("", TrimRight(" \t "));
  EXPECT_EQ("caf\xE9", TrimRight("caf\xE9  "));
  EXPECT_EQ("\xE9" "clair", TrimLeft("\t \xE9" "clair"));
  EXPECT_EQ("ab  ", CutTrailingControl("ab  \t\r\x1F"));
}

TEST(TextRules, QuotedArgument) {
  struct Case {
    std::string text;
    std::size_t capacity;
    bool found;
    std::string value;
    std::size_t next;
  };
  const Case cases[] = {
      {"\"Zoo\"", 80, true, "Zoo", 5},
      {"  \t\"Big Zoo\" trailing", 80, true, "Big Zoo", 12},
      {"\"\"", 80, true, "", 2},
      {"\"a;b\tc\"", 80, true, "a;b\tc", 7},
      {"\"abcdef\"", 4, true, "abc", 8},
      {"\"abc\"", 4, true, "abc", 5},
      {"", 80, false, "unchanged", 0},
      {"   ", 80, false, "unchanged", 0},
      {"Zoo", 80, false, "unchanged", 0},
      {"x \"Zoo\"", 80, false, "unchanged", 0},
      {"\"Zoo", 80, false, "unchanged", 0},
  };
  for (const auto& c : cases) {
    std::string destination = "unchanged";
    const auto next = ParseQuotedArgument(c.text, destination, c.capacity);
    EXPECT_EQ(c.found, next.has_value()) << c.text;
    EXPECT_EQ(c.value, destination) << c.text;
    if (next) {
      EXPECT_EQ(c.next, *next) << c.text;
    }
  }
}
