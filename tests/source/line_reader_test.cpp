/*
 * Feeds sources held in memory to a line reader and checks what it reports for a line: its text,
 * its full length, whether it holds a NUL and whether it is blank or a comment. ReadAll drains a
 * reader into CLine records for the tests that compare such lists, while the others call ReadLine
 * themselves. Apart from the encoding test, each source is read with several chunk sizes and
 * mapped, since the result must not depend on how the bytes arrive. Storage and facts are reused
 * from one ReadLine to the next, so a line is checked or copied before the next is read.
 */
#include "source/line_reader.h"

#include <gtest/gtest.h>

#include <array>

#include "support/memory_stream.h"

namespace {

constexpr std::size_t kMapped = CMemoryStream::kMapped;

// The cases fill this by position, so the order of the fields matters. The text is a copy of its
// own that outlasts the next read.
struct CLine {
  std::string m_text;
  // Counts the whole line without its line end and trailing tabs, so it can exceed the stored
  // text: "0123456789abc\t" gives 13 with 8 bytes kept.
  std::size_t m_length;
  bool m_nul;
  bool m_skipped;
  bool operator==(const CLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CLine& line) {
  return out << '{' << '"' << line.m_text << "\" " << line.m_length << ' ' << line.m_nul << ' '
             << line.m_skipped << '}';
}

// Every line of `bytes`, read in pieces of `chunk` bytes, with room for 8
// bytes of each.
std::vector<CLine> ReadAll(const std::string& bytes, std::size_t chunk) {
  CMemoryStream stream(bytes, chunk);
  CLineReader reader(stream);
  std::array<char, 8> storage{};
  CLineFacts facts;
  std::vector<CLine> lines;
  while (reader.ReadLine(storage, facts)) {
    // Built from pointer and size, because a NUL inside the text would end a plain C string early.
    lines.push_back({std::string(facts.m_text.data(), facts.m_text.size()), facts.m_length,
                     facts.m_hasNul, facts.m_blankOrComment});
  }
  // A reader at its end must go on answering false when asked again.
  EXPECT_FALSE(reader.ReadLine(storage, facts)) << "read past the end";
  return lines;
}

}  // namespace

TEST(LineReader, LineRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<CLine> lines;
  };
  // Sources holding a NUL are given with their size, or the literal would stop at it. The cases
  // with 20 spaces show that the verdict and the length come from the whole line: an x behind them
  // makes it 21 long and not blank, though the 8 stored bytes are all spaces.
  const Case cases[] = {
      {"LF and no LF at the end", "ab\ncd", {{"ab", 2, false, false}, {"cd", 2, false, false}}},
      {"CR LF reads like LF", "ab\r\ncd\r\n", {{"ab", 2, false, false}, {"cd", 2, false, false}}},
      {"lone CR stays inside", "a\rb\n", {{"a\rb", 3, false, false}}},
      {"trailing tabs cut, spaces kept", "ab \t\t\n", {{"ab ", 3, false, false}}},
      {"high bytes are letters", "ab\xE9\n", {{"ab\xE9", 3, false, false}}},
      {"blank and comment lines",
       "  \t\n;x\n\n",
       {{"  ", 2, false, true}, {";x", 2, false, true}, {"", 0, false, true}}},
      {"0x1A ends the file",
       "ab\ncd\x1A"
       "ef\ngh\n",
       {{"ab", 2, false, false}, {"cd", 2, false, false}}},
      {"0x1A at a line start",
       "ab\n\x1A"
       "cd\n",
       {{"ab", 2, false, false}}},
      {"byte order mark skipped", "\xEF\xBB\xBF#t\n", {{"#t", 2, false, false}}},
      {"byte order mark only at the start",
       "a\n\xEF\xBB\xBF\n",
       {{"a", 1, false, false}, {"\xEF\xBB\xBF", 3, false, false}}},
      {"NUL seen anywhere",
       std::string("a\0b\n;c\0\n", 8),
       {{std::string("a\0b", 3), 3, true, false}, {std::string(";c\0", 3), 3, true, true}}},
      {"long line stored in part, measured whole",
       "0123456789abc\t\n",
       {{"01234567", 13, false, false}}},
      {"long blank line stays blank", std::string(20, ' ') + "\n", {{"        ", 20, false, true}}},
      {"visible byte beyond the storage",
       std::string(20, ' ') + "x\n",
       {{"        ", 21, false, false}}},
      {"comment mark beyond the storage",
       std::string(20, ' ') + ";x\n",
       {{"        ", 22, false, true}}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    // Small chunks split what belongs together: with 3, "ab\r\ncd\r\n" arrives as "ab\r", "\ncd",
    // "\r\n", and with 1 even the byte order mark comes in three reads.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, kMapped})
      EXPECT_EQ(c.lines, ReadAll(c.bytes, chunk)) << c.name << ", chunk " << chunk;
  }
}

// The byte order mark is passed over and settles the verdict at once.
TEST(LineReader, TellsOfTheByteOrderMark) {
  CMemoryStream marked("\xEF\xBB\xBFx\n");
  CMemoryStream plain("x\n");
  std::array<char, 8> storage{};
  CLineFacts facts;
  CLineReader first(marked);
  CLineReader second(plain);
  ASSERT_TRUE(first.ReadLine(storage, facts));
  // Must come before the second reader's call, which takes the same storage and facts.
  EXPECT_EQ("x", std::string_view(facts.m_text.data(), facts.m_text.size()));
  ASSERT_TRUE(second.ReadLine(storage, facts));
  EXPECT_EQ(CSourceEncoding::kUtf8, first.Encoding());
  EXPECT_EQ(CSourceEncoding::kPalmLatin, second.Encoding());
}

TEST(LineReader, LinesLongerThanTheBufferOfTheReader) {
  const std::string line = std::string(200000, 'x') + "\n";
  for (const std::size_t chunk : {std::size_t{70000}, kMapped}) {
    const auto lines = ReadAll(line + line, chunk);
    // Stops the test here if a line is missing, since both are indexed below.
    ASSERT_EQ(2u, lines.size()) << chunk;
    EXPECT_EQ(200000u, lines[0].m_length) << chunk;
    EXPECT_EQ(200000u, lines[1].m_length) << chunk;
  }
}

// Lines of every length around the reader's buffer size, one after the
// other, so that they start and end at every place in the buffer: each
// must come back whole, whether handed out in place, moved to the front of
// the buffer first, or read piece by piece for being longer than it.
TEST(LineReader, LinesAroundTheSizeOfTheBuffer) {
  std::string source;
  std::vector<std::size_t> lengths;
  for (std::size_t length :
       {0u, 1u, 100u, 65534u, 65535u, 65536u, 65537u, 30000u, 70000u, 65535u, 2u}) {
    lengths.push_back(length);
    std::string line(length, 'a');
    // Marks every 997th byte, from the first on, with a letter that differs from line to line ('d'
    // for the second, 'm' for the eleventh), so that a piece lost, repeated or taken from a
    // neighbour shows.
    for (std::size_t i = 0; i < length; i += 997) line[i] = static_cast<char>('b' + lengths.size());
    source += line + (lengths.size() % 2 ? "\r\n" : "\n");
  }
  for (const std::size_t chunk :
       {std::size_t{1}, std::size_t{4093}, std::size_t{65536}, std::size_t{100000}, kMapped}) {
    CMemoryStream stream(source, chunk);
    CLineReader reader(stream);
    // Holds the longest line, 70000 bytes, so the text can be compared whole.
    std::vector<char> storage(70000);
    CLineFacts facts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      ASSERT_TRUE(reader.ReadLine(storage, facts)) << i << ", chunk " << chunk;
      const std::string expected = source.substr(at, lengths[i]);
      // Steps over the line end as well: lines with an even index were given CR LF, the others LF
      // alone.
      at += lengths[i] + (i % 2 ? 1 : 2);
      EXPECT_EQ(lengths[i], facts.m_length) << i << ", chunk " << chunk;
      EXPECT_TRUE(expected == std::string(facts.m_text.data(), facts.m_text.size()))
          << i << ", chunk " << chunk;
    }
    EXPECT_FALSE(reader.ReadLine(storage, facts)) << chunk;
  }
}

// A NUL is found wherever it comes: in the first read, or far behind lines
// without one, or in a line moved to the front of the buffer.
TEST(LineReader, FindsANulInAnyReadOfTheSource) {
  const std::string plain = "a line with no NUL in it\n";
  std::string source;
  std::vector<bool> expected;
  // Keeps the source and the expected flags in step, one flag for each line.
  const auto add = [&](const std::string& line, bool nul) {
    source += line;
    expected.push_back(nul);
  };
  add(std::string("\0first\n", 7), true);
  while (source.size() < 70000) add(plain, false);
  // The plain lines before it take the source to 70007 bytes, so this NUL lies beyond the first
  // 65536.
  add(std::string("late\0\n", 6), true);
  while (source.size() < 65536 * 2 - 3) add(plain, false);
  add(std::string("across\0 the end of a read\n", 26), true);
  // A line without a NUL right behind one with it shows that the flag does not carry over.
  add(plain, false);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}, std::size_t{65536}, kMapped}) {
    CMemoryStream stream(source, chunk);
    CLineReader reader(stream);
    // Longer than any line here, so none is cut short and split at its NUL.
    std::array<char, 64> storage{};
    CLineFacts facts;
    std::vector<bool> found;
    while (reader.ReadLine(storage, facts)) found.push_back(facts.m_hasNul);
    EXPECT_EQ(expected, found) << "chunk " << chunk;
  }
}
