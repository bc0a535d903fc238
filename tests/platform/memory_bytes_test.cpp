/*
 * Checks that a stream over bytes in memory reads and seeks like a file, and that the line reader
 * on top of it returns views into those same bytes instead of copies.
 */
#include "platform/memory_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "source/source_lines.h"

namespace {

// The span only borrows the text, which must outlive the stream built on it.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(MemoryBytes, ReadsInPiecesGoesBackAndShowsTheBytesWhereTheyLie) {
  const std::string text = "abcdefg";
  CMemoryBytes stream(BytesOf(text));
  ASSERT_TRUE(stream.Mapped());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(text.data()), stream.Mapped()->data());
  EXPECT_EQ(text.size(), stream.Mapped()->size());
  std::uint8_t buffer[4];
  EXPECT_EQ(4u, stream.Read(buffer, sizeof buffer));
  EXPECT_EQ(3u, stream.Read(buffer, sizeof buffer));
  // The second read got "efg", so 'g' is its third byte.
  EXPECT_EQ('g', buffer[2]);
  EXPECT_EQ(0u, stream.Read(buffer, sizeof buffer));
  EXPECT_TRUE(stream.SeekTo(5));
  EXPECT_EQ(2u, stream.Read(buffer, sizeof buffer));
  // Seeking past the end succeeds; only the read after it comes back empty.
  EXPECT_TRUE(stream.SeekTo(100));
  EXPECT_EQ(0u, stream.Read(buffer, sizeof buffer));

  CMemoryBytes empty({});
  EXPECT_FALSE(empty.Mapped());
  EXPECT_EQ(0u, empty.Read(buffer, sizeof buffer));
}

TEST(MemoryBytes, TheLineReaderHandsOutItsLinesWhereTheyLie) {
  const std::string text = "#words\ndog\n";
  CMemoryBytes stream(BytesOf(text));
  CSourceLines lines(stream);
  ASSERT_EQ(CLineStatus::kLine, lines.Next());
  ASSERT_EQ(CLineStatus::kLine, lines.Next());
  EXPECT_EQ("dog", lines.Line());
  // "#words" and its newline take 7 bytes, and "dog" with its newline 4 more, which gives the
  // offset 11 below.
  EXPECT_EQ(text.data() + 7, lines.Line().data());
  EXPECT_EQ(std::optional<std::size_t>(11), lines.OffsetBehindLine());
}

}  // namespace
