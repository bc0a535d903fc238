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
    }
    ASSERT_EQ(expected.size(), record.size()) << step;
    EXPECT_EQ(expected, Joined(record)) << step;
  }
}

TEST(Record, AnEmptyRecordHasNoPiece) {
  CRecord record;
  EXPECT_EQ(0u, record.size());
  EXPECT_TRUE(record.Pieces().empty());
  record.Extend(0);
  EXPECT_TRUE(record.Pieces().empty());
}
