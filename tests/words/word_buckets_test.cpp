#include "words/word_buckets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace

// Pieces go into blocks of kLargestPiece bytes: each handle must give its
// piece back, wherever it fell (first in a block, filling one to its last
// byte, empty at a block's end), however many blocks follow.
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
// them one by one.
TEST(WordBuckets, TakesPlainLinesAsOneByOne) {
  std::vector<std::string> lines;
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
      lines.push_back(line);
    }
  }
  std::uint32_t state = 12345;
  for (std::size_t i = lines.size() - 1; i > 0; --i) {
    state = state * 1103515245u + 12345u;
    std::swap(lines[i], lines[state % (i + 1)]);
  }
  std::string run;
  for (std::size_t i = 0; i < lines.size(); ++i) run += lines[i] + (i % 5 == 0 ? "\r\n" : "\n");
  const std::size_t lastLineFeed = run.size();
  // An unfinished line at the end, which is not taken.
  run += "tail\twithout a line feed";

  // On the heap, of its exact size, so that a read past its end shows
  // under AddressSanitizer.
  const auto bytes = std::make_unique<char[]>(run.size());
  std::copy(run.begin(), run.end(), bytes.get());
  CWordBuckets taken;
  const CWordBuckets::CTaken took = taken.AddPlainLines({bytes.get(), run.size()});
  CWordBuckets added;
  for (const std::string& line : lines) ASSERT_TRUE(added.Add(line, CWordRules{}, false).empty());

  EXPECT_EQ(lines.size(), took.m_lines);
  EXPECT_EQ(lastLineFeed, took.m_bytes);
  ASSERT_EQ(added.WordCount(), taken.WordCount());
  ASSERT_EQ(added.BucketCount(), taken.BucketCount());
  for (std::size_t i = 1; i < added.BucketCount(); ++i) {
    EXPECT_EQ(added.BucketSize(i), taken.BucketSize(i)) << "bucket " << i;
    EXPECT_EQ(BucketBytes(added, i), BucketBytes(taken, i)) << "bucket " << i;
  }

  // Cut short anywhere in its last lines, the run is taken up to its last
  // line feed, and no byte past its end is read.
  for (std::size_t cut = lastLineFeed - 600; cut <= run.size() && !HasFailure(); ++cut) {
    const auto prefix = std::make_unique<char[]>(cut);
    std::copy_n(run.begin(), cut, prefix.get());
    CWordBuckets buckets;
    const CWordBuckets::CTaken part = buckets.AddPlainLines({prefix.get(), cut});
    const std::size_t lineFeed = run.rfind('\n', cut - 1);
    EXPECT_EQ(lineFeed + 1, part.m_bytes) << cut;
    EXPECT_EQ(std::count(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(cut), '\n'),
              part.m_lines)
        << cut;
  }
}
