#include "words/word_buckets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "source/palm_latin.h"
#include "words/byte_arena.h"

using namespace std::string_literals;

namespace {

class CStringSink final : public CByteSink {
 public:
  void Put(std::span<const std::uint8_t> bytes) override {
    m_bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string m_bytes;
};

std::string BucketBytes(const CWordBuckets& buckets, std::size_t index) {
  CStringSink sink;
  {
    COutputBuffer out(sink);
    buckets.WriteBucket(index, out);
    out.Flush();
  }
  return sink.m_bytes;
}

// Takes the plain lines of `run` as a line source's run would hand them
// out: again and again until a call takes none, as the arena's room may
// hold only some of them.
CWordBuckets::CTaken TakeAll(CWordBuckets& buckets, std::string_view run, bool staysPut,
                             bool utf8) {
  CWordBuckets::CTaken all;
  for (;;) {
    const CWordBuckets::CTaken taken = buckets.AddPlainLines(
        CLineRun{{run.data() + all.m_bytes, run.size() - all.m_bytes}, staysPut, utf8});
    if (taken.m_lines == 0) return all;
    all.m_bytes += taken.m_bytes;
    all.m_lines += taken.m_lines;
  }
}

}  // namespace

// Pieces go into blocks of kLargestPiece bytes, of the heap at first and
// cut from large blocks later: each handle must give its piece back,
// wherever it fell (first in a block, filling one to its last byte, empty
// at a block's end), however many blocks follow.
TEST(ByteArena, EachHandleGivesItsPieceBack) {
  CByteArena arena;
  std::vector<std::pair<std::uint32_t, std::string>> kept;
  const std::size_t sizes[] = {
      0, 1, 511, CByteArena::kLargestPiece - 512, 0, 7, CByteArena::kLargestPiece, 0, 300};
  for (int round = 0; round < 40; ++round) {
    for (const std::size_t size : sizes) {
      std::string piece(size, '\0');
      for (std::size_t i = 0; i < size; ++i)
        piece[i] = static_cast<char>('a' + (i + static_cast<std::size_t>(round)) % 26);
      const std::size_t split = size / 3;
      kept.emplace_back(arena.Keep(std::string_view(piece).substr(0, split),
                                   std::string_view(piece).substr(split)),
                        piece);
    }
  }
  for (const auto& [handle, piece] : kept) {
    ASSERT_LT(handle, std::uint32_t{1} << 31);
    ASSERT_EQ(piece, std::string(arena.At(handle), piece.size())) << handle;
    // As many bytes as kReadablePast may be read from any piece's start,
    // in a block of the heap or one cut from a large block (AddressSanitizer
    // tells a read past the end of the former).
    const std::string readable(arena.At(handle), CByteArena::kReadablePast);
    ASSERT_EQ(piece.substr(0, readable.size()), readable.substr(0, piece.size())) << handle;
  }
}

// An entry finds a word that stays put by its distance from the first
// such word. One that lies before that first word cannot be reached so,
// and must be copied: changing its bytes afterwards must not change the
// bucket. (Lines that stay put never change; this only shows which way
// each word went.)
TEST(WordBuckets, AStayingWordBeforeTheFirstIsCopied) {
  std::string source = "ant\tfirst in the buffer\nbee\tsecond\n";
  const std::string_view first(source.data() + 24, 10);  // "bee\tsecond"
  const std::string_view second(source.data(), 23);      // "ant\tfirst in the buffer"
  ASSERT_EQ("bee\tsecond", first);
  ASSERT_EQ("ant\tfirst in the buffer", second);
  CWordBuckets buckets;
  ASSERT_TRUE(buckets.Add(first, CWordRules{}, true).empty());
  ASSERT_TRUE(buckets.Add(second, CWordRules{}, true).empty());
  source[0] = 'X';   // the copied word
  source[25] = 'Y';  // the word that is found where it lies
  EXPECT_EQ("\0\x02\0\0bYe\0second\0ant\0first in the buffer\0\0"s, BucketBytes(buckets, 3));
}

// Plain word lines are taken many at a time, the places of their TAB and
// line feed found by a quicker search where the word and the line are
// short enough, and by a plain one otherwise. Lines of every shape around
// where the quicker search gives up (a word of 15 or 16 bytes, a line feed
// 64 or 80 bytes in, a TAB in the text, a CR before the line feed), in a
// mixed order and up to the run's last bytes, must be filed as Add files
// them one by one: where they lie, copied from a run that does not stay
// put, and converted from UTF-8, a letter at any place in the line.
TEST(WordBuckets, TakesPlainLinesAsOneByOne) {
  // The lines as a run holds them, and in Palm Latin, as Add takes them.
  std::vector<std::string> lines;
  std::vector<std::string> utf8Lines;
  // -1 for no TAB and no text; the 1 to 100 bytes take the line feed
  // past both reaches of the quicker search.
  std::vector<int> textLengths = {-1, 200, 400};
  for (int text = 1; text <= 100; ++text) textLengths.push_back(text);
  for (int word = 1; word <= 18; ++word) {
    for (const int text : textLengths) {
      std::string line(static_cast<std::size_t>(word), static_cast<char>('a' + word));
      if (text >= 0) {
        line += '\t';
        for (int i = 0; i < text; ++i) line += static_cast<char>('A' + i % 26);
        // A TAB within the text belongs to it.
        if (text > 4 && word % 3 == 0) line[line.size() - 2] = '\t';
      }
      // Every other line holds an accented letter, wherever it falls.
      std::string utf8 = line;
      if (lines.size() % 2 == 1) {
        const std::size_t at = (lines.size() * 7) % line.size();
        if (line[at] != '\t') {
          line[at] = '\xE9';
          utf8.replace(at, 1, "\xC3\xA9");
        }
      }
      lines.push_back(line);
      utf8Lines.push_back(utf8);
    }
  }
  std::uint32_t state = 12345;
  for (std::size_t i = lines.size() - 1; i > 0; --i) {
    state = state * 1103515245u + 12345u;
    const std::size_t other = state % (i + 1);
    std::swap(lines[i], lines[other]);
    std::swap(utf8Lines[i], utf8Lines[other]);
  }
  CWordBuckets added;
  for (const std::string& line : lines) ASSERT_TRUE(added.Add(line, CWordRules{}, false).empty());

  for (const bool utf8 : {false, true}) {
    for (const bool staysPut : {true, false}) {
      const std::string kind =
          std::string(utf8 ? "UTF-8" : "8-bit") + (staysPut ? ", staying put" : ", copied");
      std::string run;
      for (std::size_t i = 0; i < lines.size(); ++i)
        run += (utf8 ? utf8Lines : lines)[i] + (i % 5 == 0 ? "\r\n" : "\n");
      const std::size_t lastLineFeed = run.size();
      // An unfinished line at the end, which is not taken.
      run += "tail\twithout a line feed";

      // On the heap, of its exact size, so that a read past its end shows
      // under AddressSanitizer.
      const auto bytes = std::make_unique<char[]>(run.size());
      std::copy(run.begin(), run.end(), bytes.get());
      CWordBuckets taken;
      const CWordBuckets::CTaken took = TakeAll(taken, {bytes.get(), run.size()}, staysPut, utf8);
      // A run that does not stay put is gone once it is taken.
      if (!staysPut) std::fill_n(bytes.get(), run.size(), 'X');

      EXPECT_EQ(lines.size(), took.m_lines) << kind;
      EXPECT_EQ(lastLineFeed, took.m_bytes) << kind;
      ASSERT_EQ(added.WordCount(), taken.WordCount()) << kind;
      ASSERT_EQ(added.BucketCount(), taken.BucketCount()) << kind;
      for (std::size_t i = 1; i < added.BucketCount(); ++i) {
        EXPECT_EQ(added.BucketSize(i), taken.BucketSize(i)) << kind << ", bucket " << i;
        EXPECT_EQ(BucketBytes(added, i), BucketBytes(taken, i)) << kind << ", bucket " << i;
      }

      // Cut short anywhere in its last lines, the run is taken up to its
      // last line feed, and no byte past its end is read.
      for (std::size_t cut = lastLineFeed - 600; cut <= run.size() && !HasFailure(); ++cut) {
        const auto prefix = std::make_unique<char[]>(cut);
        std::copy_n(run.begin(), cut, prefix.get());
        CWordBuckets buckets;
        const CWordBuckets::CTaken part = TakeAll(buckets, {prefix.get(), cut}, staysPut, utf8);
        const std::size_t lineFeed = run.rfind('\n', cut - 1);
        EXPECT_EQ(lineFeed + 1, part.m_bytes) << kind << ", cut at " << cut;
        EXPECT_EQ(std::count(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(cut), '\n'),
                  part.m_lines)
            << kind << ", cut at " << cut;
      }
    }
  }
}

// Lines are taken up to the first that is not plain, or in UTF-8 does not
// convert, wherever it lies against the stretches that are copied or
// converted at a time; the lines before it are filed as Add files them,
// and the bytes taken end just behind the line before it.
TEST(WordBuckets, TakesLinesUpToTheFirstThatIsNotPlain) {
  struct Case {
    const char* name;
    std::string line;
    bool utf8Only;
  };
  const Case cases[] = {
      {"a blank line", "", false},
      {"a comment", "; note", false},
      {"a blank behind the word", "word \ttext", false},
      {"no line feed, as the last", "", false},
      {"a Windows-1252 letter in UTF-8", "caf\xE9\tcoffee", true},
      {"a letter the handheld lacks",
       "\xC5\xBD"
       "aba\tfrog",
       true},
  };
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 400; ++i)
    lines.push_back(std::string(3 + i % 9, static_cast<char>('a' + i % 26)) + "\tthe text of " +
                    std::to_string(i) + (i % 3 == 0 ? " \xC3\xA9t\xC3\xA9" : " summer"));
  for (const bool utf8 : {false, true}) {
    for (const bool staysPut : {true, false}) {
      for (const Case& c : cases) {
        if (c.utf8Only && !utf8) continue;
        for (const std::size_t before : std::vector<std::size_t>{0, 1, 30, 31, 32, 100, 250, 399}) {
          std::string run;
          CWordBuckets added;
          for (std::size_t i = 0; i < before; ++i) {
            run += lines[i] + "\n";
            std::string palm = lines[i];
            if (utf8) {
              ASSERT_EQ(CConversionFault::kNone, ConvertUtf8ToPalmLatin(palm).m_fault);
            }
            ASSERT_TRUE(added.Add(palm, CWordRules{}, false).empty());
          }
          const std::size_t expectedBytes = run.size();
          run += c.line;
          if (std::string_view(c.name) != "no line feed, as the last") {
            run += "\n";
            for (std::size_t i = before; i < lines.size(); ++i) run += lines[i] + "\n";
          }
          const std::string where = std::string(c.name) + " behind " + std::to_string(before) +
                                    (utf8 ? ", UTF-8" : ", 8-bit") +
                                    (staysPut ? ", staying put" : ", copied");
          CWordBuckets taken;
          const CWordBuckets::CTaken took = TakeAll(taken, run, staysPut, utf8);
          EXPECT_EQ(before, took.m_lines) << where;
          EXPECT_EQ(expectedBytes, took.m_bytes) << where;
          ASSERT_EQ(added.BucketCount(), taken.BucketCount()) << where;
          for (std::size_t i = 1; i < added.BucketCount(); ++i)
            ASSERT_EQ(BucketBytes(added, i), BucketBytes(taken, i)) << where << ", bucket " << i;
        }
      }
    }
  }
}
