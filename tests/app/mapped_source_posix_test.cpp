// A source file is mapped and the word entries point into it; a pipe is
// read piece by piece and what the entries need is copied. Both must give
// the same database, byte for byte, whatever the lines hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The same numbers for a seed on every machine, so that a failing source
// is found again by its seed.
class CNumbers {
 public:
  explicit CNumbers(std::uint32_t seed) : m_state(seed) {}
  std::uint32_t operator()() {
    m_state = m_state * 1103515245u + 12345u;
    return m_state >> 16;
  }

 private:
  std::uint32_t m_state;
};

// Converts `source` from a mapped file and through a pipe: both must show
// the same and write the same. Gives the file's conversion.
CMemoryConversion ConvertBothWays(const std::string& source, const std::string& options,
                                  const std::string& name) {
  CScratchDir mapped;
  CMemoryConversion fromFile = ConvertInMemory(mapped, source, options);
  CScratchDir piped;
  const CMemoryConversion fromPipe = ConvertThroughFifo(piped, source, options);
  EXPECT_EQ(fromFile.m_status, fromPipe.m_status) << name << ": " << fromFile.Last();
  EXPECT_EQ(fromFile.m_shown, fromPipe.m_shown) << name;
  EXPECT_TRUE(fromFile.m_output.m_files == fromPipe.m_output.m_files)
      << name << ": the databases differ";
  return fromFile;
}

// A word section of random lines made of the bytes that a plain word line
// must not hold where it matters: blanks and control bytes at either end
// of the word or the line, comment and directive starts, a CR that is not
// part of a CR LF, high bytes, a NUL, a missing final line feed, lines too
// long, the byte 0x1A that ends a source.
std::string RandomWordSection(std::uint32_t seed) {
  CNumbers next(seed);
  static constexpr char kBytes[] = {'a', 'b', 'c', 'd', '\t', ' ', '\r', '#', ';', '\x01', '\xE9'};
  std::string source = "#words\n";
  const std::size_t lines = 1 + next() % 60;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t length = next() % 12;
    if (next() % 50 == 0) length = 505 + next() % 12;  // about the longest a line may be
    std::string line;
    for (std::size_t k = 0; k < length; ++k)
      line +=
          next() % 3 == 0 ? kBytes[next() % sizeof kBytes] : 'a' + static_cast<char>(next() % 4);
    if (next() % 40 == 0) line = "#title \"late\"";
    if (next() % 80 == 0) line += "\xC3\xA9";  // UTF-8, or two Palm Latin letters
    if (next() % 150 == 0) line.insert(line.size() / 2, 1, '\0');
    if (next() % 300 == 0) line += '\x1A';  // the source ends there
    source += line;
    source += next() % 4 == 0 ? "\r\n" : "\n";
  }
  if (next() % 3 == 0) source += "last";
  return source;
}

// A source of puzzles and a word list whose lines now and then carry what
// a plain line must not: a CR before the line feed, blanks at either end,
// a control byte at the end, a high byte, more than 511 bytes; with blank
// and comment lines between them.
std::string RandomSource(std::uint32_t seed) {
  CNumbers next(seed);
  std::string source;
  const auto put = [&](std::string line) {
    switch (next() % 24) {
      case 0:
        line += '\r';
        break;
      case 1:
        line += ' ';
        break;
      case 2:
        line.insert(0, 1, ' ');
        break;
      case 3:
        line += '\x01';
        break;
      case 4:
        line += "\r\r";
        break;
      case 5:
        source += next() % 2 == 0 ? "; a comment\n" : "\n";
        break;
      case 6:
        source += " \t\r\n";
        break;
      case 7:
        source += "  ; an indented comment\n";
        break;
      default:
        break;
    }
    source += line;
    source += '\n';
  };
  if (next() % 2 == 0) put("#title \"T\"");
  for (std::uint32_t p = 1 + next() % 3; p > 0; --p) {
    put("#puzzle \"p\"");
    std::vector<std::string> rows;
    for (int r = 0; r < 3; ++r) {
      std::string row;
      for (int c = 0; c < 4; ++c)
        row += next() % 9 == 0 ? '\xE9' : static_cast<char>('A' + next() % 3);
      rows.push_back(row);
      put(next() % 80 == 0 ? std::string(512 + next() % 3, 'A') : row);  // too long, or just
    }
    put("#puzzle_words");
    for (std::uint32_t w = 1 + next() % 4; w > 0; --w) {
      const std::string& row = rows[next() % rows.size()];
      const std::size_t from = next() % 3;
      put(row.substr(from, 1 + next() % (row.size() - from)));
    }
    put("#puzzle_end");
  }
  if (next() % 2 == 0) {
    put("#words");
    for (std::uint32_t w = next() % 6; w > 0; --w) put(next() % 2 == 0 ? "cat\tmiaow" : "dog");
  }
  return source;
}

// Puzzles whose rows now and then carry what a row taken straight from a
// mapped source must not: another length, a CR that is not part of a
// CR LF, a control byte or a blank at an end, a comment or a marker for a
// row (widths 11 and 13 are the markers' lengths), a high byte, a NUL, the
// byte 0x1A, blank and comment lines between rows, more rows than a grid
// holds, no line feed after the last. Rows of 8 to 16 letters are copied
// another way than shorter and longer ones, so widths 7, 8, 16 and 17
// are among those tried.
std::string RandomGridSection(std::uint32_t seed) {
  CNumbers next(seed);
  static constexpr std::size_t kWidths[] = {1, 3, 7, 8, 11, 13, 16, 17};
  // A high byte or a NUL anywhere keeps a mapped source's lines from being
  // taken as they lie, so only a few sources hold one.
  const bool plainBytesOnly = next() % 8 != 0;
  std::string source;
  for (std::uint32_t p = 1 + next() % 3; p > 0; --p) {
    source += "#puzzle \"p\"\n";
    const std::size_t width = kWidths[next() % std::size(kWidths)];
    const std::size_t rows = next() % 20 == 0 ? 250 + next() % 10 : 1 + next() % 6;
    std::string firstRow;
    for (std::size_t r = 0; r < rows; ++r) {
      std::string row;
      for (std::size_t c = 0; c < width; ++c) row += static_cast<char>('A' + next() % 3);
      // Few decorations in a tall grid, so that some reach the most rows.
      switch (next() % (rows > 100 ? 1000 : 30)) {
        case 0:
          row += 'A';
          break;
        case 1:
          row.pop_back();
          break;
        case 2:
          row += '\r';
          break;
        case 3:
          row.back() = '\x01';
          break;
        case 4:
          row.back() = ' ';
          break;
        case 5:
          row.front() = ' ';
          break;
        case 6:
          row.front() = ';';
          break;
        case 7:
          row.front() = '#';
          break;
        case 8:
          row = width == 13 ? "#puzzle_words" : width == 11 ? "#puzzle_end" : row;
          break;
        case 9:
          row[width / 2] = '\t';
          break;
        case 10:
          if (!plainBytesOnly) row[width / 2] = '\xE9';
          break;
        case 11:
          if (!plainBytesOnly) row[width / 2] = '\0';
          break;
        case 12:
          row[width / 2] = '\x1A';
          break;
        case 13:
          source += "; between\n";
          break;
        case 14:
          source += "\n";
          break;
        default:
          break;
      }
      if (r == 0) firstRow = row;
      source += row;
      source += next() % 4 == 0 ? "\r\n" : "\n";
    }
    // A word of the first row, so that most puzzles are whole.
    const std::string word =
        firstRow.empty() ? "A" : firstRow.substr(0, 1 + next() % firstRow.size());
    source += "#puzzle_words\n" + word + "\n";
    source += "#puzzle_end";
    if (p > 1 || next() % 3 != 0) source += "\n";
  }
  return source;
}

// A puzzle whose word lines now and then carry what a word taken straight
// from a mapped source must not: a CR that is not part of a CR LF, a
// control byte or a blank at an end, a comment start, a high byte, a NUL,
// the byte 0x1A, more than 511 bytes, no line feed after the last; with
// blank and comment lines between them. Its grid of few letters makes
// words that repeat, lie in several places or lie nowhere, each of which
// is told at its own line.
std::string RandomPuzzleWordSection(std::uint32_t seed) {
  CNumbers next(seed);
  const bool plainBytesOnly = next() % 8 != 0;
  std::vector<std::string> rows(4);
  for (auto& row : rows) {
    for (int c = 0; c < 5; ++c) row += static_cast<char>('A' + next() % 3);
  }
  std::string source = "#puzzle \"p\"\n";
  for (const auto& row : rows) source += row + "\n";
  source += "#puzzle_words\n";
  for (std::uint32_t w = 1 + next() % 40; w > 0; --w) {
    const std::string& row = rows[next() % rows.size()];
    const std::size_t from = next() % row.size();
    std::string word = row.substr(from, 1 + next() % (row.size() - from));
    switch (next() % 30) {
      case 0:
        word += '\r';
        break;
      case 1:
        word += ' ';
        break;
      case 2:
        word.front() = ' ';
        break;
      case 3:
        word.back() = '\x01';
        break;
      case 4:
        word.front() = ';';
        break;
      case 5:
        word = "D";  // in no grid
        break;
      case 6:
        if (!plainBytesOnly) word += '\xE9';
        break;
      case 7:
        if (!plainBytesOnly) word.insert(0, 1, '\0');
        break;
      case 8:
        word += '\x1A';
        break;
      case 9:
        word = std::string(512, 'A');
        break;
      case 10:
        source += "; between\n";
        break;
      case 11:
        source += "\n";
        break;
      default:
        break;
    }
    source += word;
    source += next() % 4 == 0 ? "\r\n" : "\n";
  }
  source += "#puzzle_end";
  if (next() % 3 != 0) source += "\n";
  return source;
}

// A grid large enough that, read from a file, it is indexed at its first
// word, since the file shows the many words ahead; through a pipe the
// scans come first. Few letters, so that words repeat and read in several
// places, which the warnings tell.
std::string LargeGridPuzzle(std::uint32_t seed) {
  CNumbers next(seed);
  const int side = 64;
  std::vector<std::string> rows(side);
  for (auto& row : rows) {
    for (int c = 0; c < side; ++c) row += static_cast<char>('A' + next() % 4);
  }
  std::string source = "#puzzle \"large\"\n";
  for (const auto& row : rows) source += row + "\n";
  source += "#puzzle_words\n";
  for (int w = 0; w < 400; ++w) {
    const std::size_t length = 2 + next() % 9;
    const std::size_t line = next() % side;
    const std::size_t from = next() % (side - length);
    std::string word;
    for (std::size_t i = 0; i < length; ++i)
      word += w % 2 == 0 ? rows[line][from + i] : rows[from + i][line];
    if (w % 3 == 0) word.assign(word.rbegin(), word.rend());
    source += word + "\n";
  }
  return source + "#puzzle_end\n";
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::string WithCrLf(const std::string& lines) {
  std::string converted;
  for (const char c : lines) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return converted;
}

}  // namespace

// Lines of a mapped source that need no look beyond their ends are handed
// out as they lie; a pipe's go through every rule. Whole sources of every
// section must read the same both ways.
TEST(MappedSource, HandsOutPlainLinesAsThePipeReadsThem) {
  int converted = 0;
  for (std::uint32_t seed = 1; seed <= 300 && !HasFailure(); ++seed)
    converted +=
        ConvertBothWays(RandomSource(seed), "", "seed " + std::to_string(seed)).m_status == 0;
  // Most decorations leave a source valid; the faults are the rest.
  if (!HasFailure()) {
    EXPECT_GT(converted, 50);
  }
}

// The word lines of a mapped source are taken many at a time, each checked
// against every rule a line handed out one by one goes through; a pipe's
// are always handed out one by one. The two must agree, faults and their
// line numbers included.
TEST(MappedSource, TakesWordLinesInOneGoAsOneByOne) {
  for (std::uint32_t seed = 1; seed <= 300 && !HasFailure(); ++seed)
    ConvertBothWays(RandomWordSection(seed), "", "seed " + std::to_string(seed));
}

// The rows of a mapped source are taken many at a time once the first
// has set the width, each checked as a line handed out one by one is; a
// pipe's are always handed out one by one. The two must agree, faults and
// their line numbers included.
TEST(MappedSource, TakesGridRowsInOneGoAsOneByOne) {
  int converted = 0;
  for (std::uint32_t seed = 1; seed <= 400 && !HasFailure(); ++seed)
    converted +=
        ConvertBothWays(RandomGridSection(seed), "-s", "seed " + std::to_string(seed)).m_status ==
        0;
  // Most rows are plain, so that many sources convert; the faults are the
  // rest.
  if (!HasFailure()) {
    EXPECT_GT(converted, 50);
  }
}

// The word lines of a mapped puzzle are taken one after another without
// the source handing each out, and the source is brought up to them only
// for a message, a line that is not plain or the end of the words; a
// pipe's are always handed out one by one. The two must agree: warnings,
// faults and their line numbers included.
TEST(MappedSource, TakesPuzzleWordLinesInOneGoAsOneByOne) {
  int converted = 0;
  for (std::uint32_t seed = 1; seed <= 400 && !HasFailure(); ++seed)
    converted += ConvertBothWays(RandomPuzzleWordSection(seed), "", "seed " + std::to_string(seed))
                     .m_status == 0;
  if (!HasFailure()) {
    EXPECT_GT(converted, 50);
  }
}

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
      {"0x1A ends it far in", ManyWords(2000, "\n") + "\x1A" + "after\t\xE9\n", ""},
      {"blank and comment lines between", "#words\n\n;x\ndog\t a\n  \n;\xFF\ncat\n", "-wu"},
      {"puzzles, then words",
       "#title \"mix\"\n#puzzle \"p\"\nCAT\nDOG\n#puzzle_words\nCAT\nDOG\n#puzzle_end\n" +
           ManyWords(200, "\n"),
       ""},
      // A name is told once the puzzle's rows are read: one too long to
      // be kept whole, and one after more than 64 KiB of rows.
      {"puzzles without words, their names told after their rows are read",
       "#puzzle \"" + std::string(90, 'a') + "\"\nCAT\n#puzzle_words\n#puzzle_end\n" +
           "#puzzle \"the largest\"\n" + Repeated(std::string(255, 'Z') + "\n", 255) +
           "#puzzle_words\n#puzzle_end\n",
       ""},
      {"a large grid of many words", LargeGridPuzzle(7), ""},
      {"a large grid of many words, CR LF", WithCrLf(LargeGridPuzzle(8)), ""},
  };
  for (const auto& path : ExampleSources())
    cases.push_back({path.filename().string(), ReadFileBytes(path), "-s"});

  for (const auto& c : cases) {
    const CMemoryConversion fromFile = ConvertBothWays(c.m_source, c.m_options, c.m_name);
    EXPECT_EQ(0, fromFile.m_status) << c.m_name << ": " << fromFile.Last();
    EXPECT_EQ(1u, fromFile.m_output.m_files.size()) << c.m_name;
  }
}
