#include "words/word_buckets.h"

#include <gtest/gtest.h>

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
