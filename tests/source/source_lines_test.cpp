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
