// The look ahead a section may take at a mapped source's lines before it
// reads them: a hint, so it may say "cannot tell", but never that more
// lines come before a marker than do.
#include "source/source_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_stream.h"

TEST(SourceLines, TellsWhetherEnoughLinesComeBeforeAMarker) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t linesRead;  // before the question
    std::size_t lines;
    bool expected;
  };
  const Case cases[] = {
      {"three lines before it", "#words\nA\nB\nC\n#end\nD\n", 1, 3, true},
      {"not four", "#words\nA\nB\nC\n#end\nD\n", 1, 4, false},
      {"after CR LF ends", "#words\r\nA\r\nB\r\n#end\r\nC\r\n", 1, 2, true},
      {"not three after CR LF ends", "#words\r\nA\r\nB\r\n#end\r\nC\r\n", 1, 3, false},
      {"the marker next", "#words\n#end\nA\nB\n", 1, 1, false},
      {"no line asked for", "#words\n#end\n", 1, 0, true},
      {"a line that only begins like it", "#words\n#endless\nA\n#end\n", 1, 2, true},
      {"and then the marker", "#words\n#endless\nA\n#end\n", 1, 3, false},
      {"blank and comment lines count", "#words\n\n; note\nA\n#end\n", 1, 3, true},
      {"the source ends first", "#words\nA\nB\n", 1, 3, false},
      {"a last line without its line feed", "#words\nA\nB", 1, 2, false},
      {"from where the reader is", "#words\nA\nB\nC\n#end\n", 3, 1, true},
      {"but no further", "#words\nA\nB\nC\n#end\n", 3, 2, false},
  };
  for (const Case& c : cases) {
    CMemoryStream stream(c.bytes, CMemoryStream::kMapped);
    CSourceLines lines(stream);
    for (std::size_t i = 0; i < c.linesRead; ++i)
      ASSERT_EQ(CLineStatus::kLine, lines.Next()) << c.name;
    EXPECT_EQ(c.expected, lines.HasLinesBefore("#end", c.lines)) << c.name;
  }

  // Bytes that are not in memory as a whole cannot tell.
  CMemoryStream piped("#words\nA\nB\nC\n#end\n", 4);
  CSourceLines lines(piped);
  ASSERT_EQ(CLineStatus::kLine, lines.Next());
  EXPECT_FALSE(lines.HasLinesBefore("#end", 1));
}

// A program that copies the source and puts lines in behind one of its
// lines must learn where that line ends in the raw bytes, whatever the
// reader made of it on the way.
TEST(SourceLines, TellsWhereTheCurrentLineEndsInTheMappedBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t line;  // significant lines read
    std::size_t expected;
  };
  const std::string longLine(700, 'x');
  const Case cases[] = {
      {"the first line", "#words\nA\n", 1, 7},
      {"the next", "#words\nA\n", 2, 9},
      {"behind its CR LF", "#words\r\nA\r\n", 1, 8},
      {"blank and comment lines passed over", "; c\n\n#words\n", 1, 12},
      {"behind the byte order mark", "\xEF\xBB\xBF#words\n", 1, 10},
      {"a UTF-8 line, converted", "#puzzle \"\xC3\x89t\xC3\xA9\"\nA\n", 1, 16},
      {"an 8-bit line that waits for the verdict", "A\n; \xE9\nB\xE9\nC\n", 2, 9},
      {"a line longer than a line may be", "A\n" + longLine + "\nB\n", 2, 703},
      {"a last line without its line feed", "A\nB", 2, 3},
      {"a byte 0x1A ends the source", "A\nB\x1A\nC\n", 2, 3},
  };
  for (const Case& c : cases) {
    CMemoryStream stream(c.bytes, CMemoryStream::kMapped);
    CSourceLines lines(stream);
    for (std::size_t i = 0; i < c.line; ++i) ASSERT_NE(CLineStatus::kEnd, lines.Next()) << c.name;
    EXPECT_EQ(std::optional<std::size_t>(c.expected), lines.OffsetBehindLine()) << c.name;
  }

  CMemoryStream piped("#words\nA\n", 4);
  CSourceLines lines(piped);
  ASSERT_EQ(CLineStatus::kLine, lines.Next());
  EXPECT_EQ(std::nullopt, lines.OffsetBehindLine());
}
