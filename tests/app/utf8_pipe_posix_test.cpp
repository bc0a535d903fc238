// A UTF-8 source read through a named pipe, which cannot be read twice.
#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/conversion.h"
#include "support/fifo_conversion.h"
#include "support/scratch_dir.h"

namespace {

std::string Repeat(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

}  // namespace

TEST(Utf8Source, APipeIsJudgedAsAWholeToo) {
  // The byte that decides lies far beyond what the reader takes at once.
  const std::string comments = Repeat("; écrit à la main, ligne après ligne\n", 5000);
  struct Case {
    const char* name;
    std::string source;
    std::string word;
  };
  const Case cases[] = {
      {"UTF-8", comments + "#title \"p\"\n#words\ncafé\n", "caf\xE9"},
      {"valid UTF-8 only in its first half", comments + "#title \"p\"\n#words\ncaf\xE9\n",
       "caf\xE9"},
      {"UTF-8 only in a comment at the end", "#title \"p\"\n#words\nça\n" + comments,
       "\xE7"
       "a"},
  };
  for (const auto& c : cases) {
    CScratchDir file;
    ASSERT_EQ(0, Convert(file, c.source).m_status) << c.name;
    CScratchDir pipe;
    const CMemoryConversion run = ConvertThroughFifo(pipe, c.source);
    ASSERT_EQ(0, run.m_status) << c.name << ": " << run.Last();
    EXPECT_EQ(Hex(file.Read("p.pdb")), Hex(run.Written("p.pdb"))) << c.name;
    EXPECT_EQ("00010000" + Hex(c.word) + "000000",
              Hex(RecordOf(run.Written("p.pdb"), c.word.size())))
        << c.name;
  }
}

// What a pipe reads ahead for the verdict it reads again whole: the
// longest line of three-byte characters, and a NUL line behind the line
// that settled the verdict, come out as from a file.
TEST(Utf8Source, APipeReadAheadGivesEveryLineAsAFileDoes) {
  const std::string longest = Repeat("\xE2\x82\xAC", 511);  // 511 euro signs
  struct Case {
    const char* name;
    std::string source;
    std::string error;  // "" for a database
  };
  const Case cases[] = {
      {"511 three-byte characters", "#title \"p\"\n#words\n" + longest + "\n", ""},
      {"512 of them", "#title \"p\"\n#words\n\xE2\x82\xAC" + longest + "\n",
       "source.txt:3: error: Line is longer than 511 characters!"},
      {"a NUL line behind the line that settles the verdict",
       "#title \"p\"\n#words\ncaf\xC3\xA9\ncaf\xE9\nab" + std::string(1, '\0') + "c\nde\n",
       "source.txt:5: error: Line contains a NUL byte!"},
      {"a NUL line while the verdict is pending",
       "#title \"p\"\n#words\ncaf\xC3\xA9\nab" + std::string(1, '\0') + "c\ncaf\xE9\n",
       "source.txt:4: error: Line contains a NUL byte!"},
  };
  for (const auto& c : cases) {
    CScratchDir file;
    const CConversion fromFile = Convert(file, c.source);
    CScratchDir pipe;
    const CMemoryConversion run = ConvertThroughFifo(pipe, c.source);
    EXPECT_EQ(c.error.empty() ? 0 : 1, run.m_status) << c.name << ": " << run.Last();
    EXPECT_EQ(fromFile.m_status, run.m_status) << c.name;
    if (!c.error.empty()) {
      EXPECT_EQ(c.error, run.Last()) << c.name;
      EXPECT_EQ(c.error, fromFile.Last()) << c.name;
    } else {
      EXPECT_EQ(Hex(file.Read("p.pdb")), Hex(run.Written("p.pdb"))) << c.name;
    }
  }
}
