#include "source/text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(TextRules, BlankOrComment) {
  struct Case {
    std::string text;
    bool skipped;
  };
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
  EXPECT_EQ(
      "\xE9"
      "clair",
      TrimLeft("\t \xE9"
               "clair"));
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

TEST(TextRules, ControlBytesAreShownNotSent) {
  const struct {
    std::string m_text;
    std::string m_shown;
  } cases[] = {
      {"plain", "plain"},
      {"\x1B[31mred", "\\x1B[31mred"},
      {"a\x01"
       "b\x1F"
       "c\x7F",
       "a\\x01b\\x1Fc\\x7F"},
      {"tab\tand CR\r", "tab\\x09and CR\\x0D"},
      {std::string("nul\0", 4), "nul\\x00"},
      // Spaces and letters of the handheld's 8-bit set stay as they are.
      {" caf\xE9 \xA0", " caf\xE9 \xA0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.m_shown, ShowControlBytes(c.m_text)) << c.m_shown;
}

// The search goes sixteen bytes a step, then eight, then one: it must
// still give the first match, wherever it lies in a step and whatever lies
// around it (a borrow across the bytes of a step must not move it). Most
// texts hold few of the bytes, so that a match also lies steps in.
TEST(TextRules, FindByteAndFindEitherByteGiveTheFirstMatchLikeFind) {
  const char alphabet[] = {'\t', '\x89', '\x08', '\x0A', 'a', '\0', '\x01', '\xFF'};
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (int n = 0; n < 20000; ++n) {
    std::string text(next() % 72, 'a');
    const unsigned sparse = 1 + next() % 24;
    for (char& c : text)
      if (next() % sparse == 0) c = alphabet[next() % sizeof alphabet];
    for (const char wanted : {'\t', '\0', '\x89'}) {
      const std::size_t expected = std::min(text.find(wanted), text.size());
      ASSERT_EQ(expected, FindByte(text, wanted)) << "case " << n << ", byte " << int{wanted};
      // The same for a search that keeps its byte for text after text.
      ASSERT_EQ(expected, CByteSearch(wanted).In(text)) << "case " << n << ", byte " << int{wanted};
      // And the last match, from the end.
      const std::size_t last = text.rfind(wanted);
      ASSERT_EQ(last == std::string::npos ? text.size() : last, FindLastByte(text, wanted))
          << "case " << n << ", byte " << int{wanted};
    }
    // A match of either byte ends the search: the first one found must not
    // hide an earlier match of the other.
    for (const auto& [wanted, other] :
         {std::pair{'\t', '\x0A'}, std::pair{'\0', '\x01'}, std::pair{'\xFF', '\x89'}}) {
      const std::size_t expected =
          std::min(text.find_first_of(std::string{wanted, other}), text.size());
      ASSERT_EQ(expected, FindEitherByte(text, wanted, other))
          << "case " << n << ", bytes " << int{wanted} << " and " << int{other};
    }
  }
}
