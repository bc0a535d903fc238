/*
 * Pins down how a directive line is cut into its word and an optional rest, and the exact message
 * for an unknown word.
 */
#include "source/directives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Directives, CutsTheWordAndTheRestAsTheTokeniserDid) {
  struct Case {
    const char* line;
    const char* word;
    std::optional<std::string> rest;
  };
  // Only one space after the word is dropped, so two before "A" leave one in the rest. A tab does
  // not end the word, and a lone trailing space gives no rest rather than an empty one.
  const Case cases[] = {
      {"#title \"Zoo\"", "#title", "\"Zoo\""},
      {"  #puzzle  \"A\" 8x8", "#puzzle", " \"A\" 8x8"},
      {"#words", "#words", std::nullopt},
      {"#words ", "#words", std::nullopt},
      {"#Info\t\"x\"", "#Info\t\"x\"", std::nullopt},
  };
  for (const Case& c : cases) {
    const CDirectiveSplit split = SplitDirective(c.line);
    EXPECT_EQ(c.word, split.m_word) << c.line;
    const auto rest = RestOfDirective(c.line, split);
    EXPECT_EQ(c.rest, rest ? std::optional<std::string>(*rest) : std::nullopt) << c.line;
  }
}

TEST(Directives, NamesTheFourAnUnknownWordIsNoneOf) {
  EXPECT_EQ("Unknown directive. \"#puzle\" is none of #title, #Info, #puzzle, #words.",
            UnknownDirective("#puzle"));
}

}  // namespace
