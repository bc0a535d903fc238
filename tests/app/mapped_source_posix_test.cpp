// A source file is mapped and the word entries point into it; a pipe is
// read piece by piece and what the entries need is copied. Both must give
// the same database, byte for byte, whatever the lines hold.
#include <gtest/gtest.h>

#include "support/conversion.h"
#include "support/fifo_conversion.h"
#include "support/scratch_dir.h"

namespace {

std::string ManyWords(std::size_t count, std::string_view lineEnd) {
  std::string lines = "#words\n";
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::string(1 + i % 14, static_cast<char>('a' + i % 26));
    if (i % 3 != 0) lines += (i % 5 == 0 ? "  \t" : "\t") + std::to_string(i) + " text";
    lines += lineEnd;
  }
  return lines;
}

}  // namespace

TEST(MappedSource, GivesTheSameDatabaseAsAPipe) {
  struct Case {
    std::string m_name;
    std::string m_source;
    std::string m_options;
  };
  std::vector<Case> cases = {
      {"words with and without texts, blanks before the TAB", ManyWords(3000, "\n"), ""},
      {"CR LF, and no line end at the end", ManyWords(500, "\r\n") + "last\tone", ""},
      {"lower case and a strip set", ManyWords(500, "\n"), "-wl -r \"ae\""},
      {"UTF-8 words after ASCII ones",
       ManyWords(2000, "\n") + "café\tau lait\nnaïve\n\xC3\xA9t\xC3\xA9\tsummer\n", ""},
      {"a late high byte in a comment decides nothing",
       ManyWords(2000, "\n") + "; \xE9\n" + "caf\xE9\tcoffee\n", ""},
      {"byte order mark, 0x1A ends it", "\xEF\xBB\xBF" + ManyWords(100, "\n") + "\x1A" + "after\n",
       ""},
      {"blank and comment lines between", "#words\n\n;x\ndog\t a\n  \n;\xFF\ncat\n", "-wu"},
      {"puzzles, then words",
       "#title \"mix\"\n#puzzle \"p\"\nCAT\nDOG\n#puzzle_words\nCAT\nDOG\n#puzzle_end\n" +
           ManyWords(200, "\n"),
       ""},
  };
  for (const auto& path : ExampleSources())
    cases.push_back({path.filename().string(), ReadFileBytes(path), "-s"});

  for (const auto& c : cases) {
    CScratchDir mapped;
    const CMemoryConversion fromFile = ConvertInMemory(mapped, c.m_source, c.m_options);
    CScratchDir piped;
    const CMemoryConversion fromPipe = ConvertThroughFifo(piped, c.m_source, c.m_options);
    ASSERT_EQ(0, fromFile.m_status) << c.m_name << ": " << fromFile.Last();
    EXPECT_EQ(fromFile.m_status, fromPipe.m_status) << c.m_name << ": " << fromPipe.Last();
    EXPECT_EQ(fromFile.m_shown, fromPipe.m_shown) << c.m_name;
    ASSERT_EQ(1u, fromFile.m_output.m_files.size()) << c.m_name;
    EXPECT_TRUE(fromFile.m_output.m_files == fromPipe.m_output.m_files)
        << c.m_name << ": the databases differ";
  }
}
