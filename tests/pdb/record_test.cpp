#include "pdb/record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Joined(const CRecord& record) {
  std::string bytes;
  for (const auto piece : record.Pieces()) bytes.append(piece.begin(), piece.end());
  return bytes;
}

}  // namespace

// A record grows in blocks of its own; whatever the sizes of the pieces
// asked for, the bytes must come back in order, the first ones in place.
TEST(Record, GrowsInPiecesThatKeepTheirOrder) {
  for (const std::size_t step : {1u, 3u, 255u, 256u, 257u, 5000u, 2u << 20}) {
    CRecord record;
    std::string expected;
    std::uint8_t next = 0;
    for (std::size_t piece = 0; expected.size() < 5u << 20; ++piece) {
      std::uint8_t* out = record.Extend(step);
      for (std::size_t i = 0; i < step; ++i) {
        out[i] = next;
        expected.push_back(static_cast<char>(next++));
      }
      // Every third piece gives back its last byte, as a word bucket does
      // with its end mark.
      if (piece % 3 == 2) {
        record.Shrink(1);
        expected.pop_back();
        --next;
      }
    }
    ASSERT_EQ(expected.size(), record.size()) << step;
    EXPECT_EQ(expected, Joined(record)) << step;
    EXPECT_EQ(static_cast<std::uint8_t>(expected[1]), record.Front(1)) << step;
  }
}

TEST(Record, TakesOverItsFirstBytesAndGrowsBehindThem) {
  CRecord record(CByteArray{1, 2, 3});
  std::uint8_t* out = record.Extend(2);
  out[0] = 4;
  out[1] = 5;
  EXPECT_EQ(5u, record.size());
  EXPECT_EQ(std::string("\1\2\3\4\5"), Joined(record));
  EXPECT_TRUE(CRecord(CByteArray{}).Pieces().empty());
}
