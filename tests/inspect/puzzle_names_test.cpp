/*
 * Runs a table of small sources through ReadSourcePuzzles and compares the names it returns with
 * the expected list. Each source is read twice, with two chunk settings of the memory stream, and
 * both must give the same names.
 */
#include "inspect/puzzle_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_stream.h"

namespace {

struct CNamesCase {
  // Labels the case in a failure message; it is not a puzzle's name.
  const char* m_name;
  std::string m_source;
  // Expected in UTF-8 whatever the source's encoding. A puzzle whose name is missing or unquoted
  // still has its entry, an empty one.
  std::vector<std::string> m_names;
};

TEST(PuzzleNames, AreTheQuotedNamesOfThePuzzleLinesInOrder) {
  // In the case with an 8-bit word the whole source is read as 8-bit, so the bytes C3 A9 count as
  // two characters and come out as C3 83 C2 A9.
  const std::vector<CNamesCase> cases = {
      {"plain",
       "#title \"T\"\n#puzzle \"Farm\" 12x10 easy\nCAT\n#puzzle_end\n"
       "  #puzzle \"Night\"\r\nOWL\r\n#puzzle_end\r\n",
       {"Farm", "Night"}},
      {"no directive inside a section",
       "#puzzle \"A\"\n#puzzle \"not a name\"\n#puzzle_words\n#puzzle \"x\"\n#puzzle_end\n",
       {"A"}},
      {"a marker with a trailing space does not close it",
       "#puzzle \"A\"\nAB\n#puzzle_end \n#puzzle \"B\"\n#puzzle_end\n#puzzle \"C\"\n#puzzle_end\n",
       {"A", "C"}},
      {"comments and the word list",
       "; #puzzle \"no\"\n#puzzle \"A\"\n#puzzle_end\n"
       "#words\n#puzzle \"a word\"\n",
       {"A"}},
      {"an empty name and none", "#puzzle \"\"\n#puzzle_end\n#puzzle Bad\n#puzzle_end\n", {"", ""}},
      {"8-bit",
       "#puzzle \"Caf\xE9\"\n#puzzle_end\n#puzzle \"\x8D\"\n#puzzle_end\n",
       {"Caf\xC3\xA9", "\xE2\x99\xA6"}},  // 0x8D is the diamond
      {"UTF-8", "#puzzle \"Caf\xC3\xA9\"\n#puzzle_end\n", {"Caf\xC3\xA9"}},
      // As much of a name as the converter keeps.
      {"a long name",
       "#puzzle \"" + std::string(100, 'n') + "\"\n#puzzle_end\n",
       {std::string(79, 'n')}},
      // The encoding is judged as the converter judges it: a comment never
      // decides it, a line of the word list does.
      {"UTF-8 with an 8-bit byte in a comment",
       "; caf\xE9\n#puzzle \"Caf\xC3\xA9\"\n#puzzle_end\n",
       {"Caf\xC3\xA9"}},
      {"UTF-8 names and an 8-bit word",
       "#puzzle \"Caf\xC3\xA9\"\n#puzzle_end\n#words\ncaf\xE9\n",
       {"Caf\xC3\x83\xC2\xA9"}},
      {"the end of the file",
       "#puzzle \"A\"\n#puzzle_end\n\x1A#puzzle \"B\"\n#puzzle_end\n",
       {"A"}},
  };
  for (const CNamesCase& c : cases) {
    // With a chunk of 3, directives and names are longer than a chunk.
    for (const std::size_t chunk : {std::size_t{3}, CMemoryStream::kMapped}) {
      CMemoryStream source(c.m_source, chunk);
      std::vector<std::string> names;
      for (const CSourcePuzzle& puzzle : ReadSourcePuzzles(source)) names.push_back(puzzle.m_name);
      EXPECT_EQ(c.m_names, names) << c.m_name;
    }
  }
}

}  // namespace
