// A line holding a NUL is cut short once its storage is full, so that a
// source without line ends cannot keep the reader busy for ever, and the
// lines behind it still come as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "source/line_reader.h"
#include "support/memory_stream.h"

namespace {

// Zeros like /dev/zero, but ending after 256 MiB, so that a reader that
// reads on fails the test instead of hanging it.
class CEndlessZeros final : public CByteStream {
 public:
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    const std::size_t count = std::min(capacity, kEnd - m_given);
    std::memset(buffer, 0, count);
    m_given += count;
    return count;
  }
  static constexpr std::size_t kEnd = std::size_t{256} << 20;
  std::size_t m_given = 0;
};

}  // namespace

TEST(LineReaderNul, EndlessNulsGiveOneLineThatHoldsANul) {
  CEndlessZeros stream;
  CLineReader reader(stream);
  std::array<char, 8> storage{};
  CLineFacts facts;
  ASSERT_TRUE(reader.ReadLine(storage, facts));
  EXPECT_TRUE(facts.m_hasNul);
  EXPECT_EQ(8u, facts.m_text.size());
  EXPECT_LE(stream.m_given, std::size_t{1} << 20);
}

TEST(LineReaderNul, LinesAfterALongNulLineFollowInOrder) {
  const std::string bytes = std::string("ab\0", 3) + std::string(5000, 'x') + "\ncd\n;e\n";
  for (std::size_t chunk :
       {std::size_t{1}, std::size_t{3}, std::size_t{4096}, CMemoryStream::kMapped}) {
    CMemoryStream stream(bytes, chunk);
    CLineReader reader(stream);
    std::array<char, 8> storage{};
    CLineFacts facts;
    ASSERT_TRUE(reader.ReadLine(storage, facts)) << chunk;
    EXPECT_TRUE(facts.m_hasNul) << chunk;
    EXPECT_EQ(std::string("ab\0xxxxx", 8), std::string(facts.m_text.data(), facts.m_text.size()))
        << chunk;
    ASSERT_TRUE(reader.ReadLine(storage, facts)) << chunk;
    EXPECT_EQ("cd", std::string(facts.m_text.data(), facts.m_text.size())) << chunk;
    EXPECT_FALSE(facts.m_hasNul) << chunk;
    ASSERT_TRUE(reader.ReadLine(storage, facts)) << chunk;
    EXPECT_TRUE(facts.m_blankOrComment) << chunk;
    EXPECT_FALSE(reader.ReadLine(storage, facts)) << chunk;
  }
}
