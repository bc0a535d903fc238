// Every file the programs read is read as the converter reads a source:
// its lines, its comments passed over, and its encoding judged on the
// significant lines alone. A table of encoding mixes, each read as a
// source, a draft, a file of forbidden words and a source of names, must
// give the same letters in every one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/forbidden_words.h"
#include "generate/generate_support.h"
#include "inspect/puzzle_names.h"
#include "platform/memory_bytes.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"

namespace {

struct CReadingCase {
  const char* m_name;
  // In front of the file: a byte order mark, or nothing.
  std::string m_start;
  // A comment line, which never decides the encoding.
  std::string m_comment;
  // The significant line, and the Palm Latin letters it must give.
  std::string m_line;
  std::string m_letters;
};

const std::string kUtf8Ete = "\xC3\x89T\xC3\x89";
const std::string kLatinEte = "\xC9T\xC9";

const CReadingCase kCases[] = {
    {"UTF-8, a Windows-1252 byte in a comment", "", "caf\xE9", kUtf8Ete, kLatinEte},
    {"UTF-8 with a byte order mark", "\xEF\xBB\xBF", "plain", kUtf8Ete, kLatinEte},
    {"Windows-1252", "", "plain", kLatinEte, kLatinEte},
    {"Windows-1252, UTF-8 in a comment", "", "caf\xC3\xA9", kLatinEte, kLatinEte},
    {"ASCII", "", "plain", "OWL", "OWL"},
};

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

TEST(OneReading, EveryFileGivesTheLettersASourceGives) {
  for (const CReadingCase& c : kCases) {
    SCOPED_TRACE(c.m_name);
    const std::string comment = "; " + c.m_comment + "\n";
    // A source: the word of its word list.
    CScratchDir dir;
    const CMemoryConversion converted =
        ConvertInMemory(dir, c.m_start + "#title \"T\"\n#words\n" + comment + c.m_line + "\n");
    ASSERT_EQ(0, converted.m_status);
    const std::vector<std::string> records = RecordsOf(converted.m_output.m_files.begin()->second);
    EXPECT_NE(std::string::npos, records.back().find(c.m_letters + '\0'));

    // A draft: the word placed in the grid made for it.
    const std::string draft = c.m_start + "#title \"Made\"\n" + comment +
                              "#puzzle \"P\" 6x6\n#puzzle_words\n" + c.m_line + "\n#puzzle_end\n";
    CScratchDir made;
    ExpectSoundSource(made, Generated(draft), {{{c.m_letters}}}, {}, c.m_name);

    // Forbidden words: the word is one of them, in its letters.
    CForbiddenWords forbidden;
    ASSERT_FALSE(CForbiddenWords::Read(c.m_start + comment + c.m_line + "\n", CLetterCase::kKeep,
                                       forbidden));
    EXPECT_TRUE(forbidden.FindIn(c.m_letters));

    // A source of names: the line is a row of its puzzle.
    const std::string names =
        c.m_start + "#puzzle \"n\"\n" + comment + c.m_line + "\n#puzzle_end\n";
    CMemoryBytes stream(BytesOf(names));
    const std::vector<CSourcePuzzle> puzzles = ReadSourcePuzzles(stream);
    ASSERT_EQ(1u, puzzles.size());
    EXPECT_EQ(std::vector<std::string>{c.m_letters}, puzzles[0].m_rows);
  }
}
