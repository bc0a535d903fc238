/*
 * Pins the exact bytes AppendBlock adds: a 30-byte header, the grid's letters row by row, then
 * four bytes per placement.
 */
#include "puzzle/puzzle.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/puzzle_grid.h"

TEST(PuzzleBlock, GridWithTwoPlacements) {
  CPuzzle puzzle = Grid({"CAT", "ODE", "WEB"});
  puzzle.m_placements = {{0, 0, 3, 2}, {0, 0, 3, 4}};
  CByteArray block;
  puzzle.AppendBlock(block);
  // 30 header bytes, 9 letters and 2 placements of 4 bytes make 47.
  EXPECT_EQ(47u, block.size());
  EXPECT_EQ("001e" + std::string(40, '0') +
                "0303"
                "0002"
                "00000000" +
                Hex("CATODEWEB") +
                "00000302"
                "00000304",
            Hex(Bytes(block)));
}

TEST(PuzzleBlock, EmptyPuzzleAndBlocksBackToBack) {
  const CPuzzle empty;
  // The byte already there must survive, since blocks are appended.
  CByteArray block = {0xAA};
  empty.AppendBlock(block);
  empty.AppendBlock(block);
  EXPECT_EQ(
      "aa"
      "001e" +
          std::string(56, '0') + "001e" + std::string(56, '0'),
      Hex(Bytes(block)));
}

TEST(PuzzleBlock, LargestGridFitsItsByteFields) {
  CPuzzle puzzle = Grid(std::vector<std::string>(255, std::string(255, 'x')));
  puzzle.m_placements.assign(300, CPlacement{254, 254, 1, 7});
  CByteArray block;
  puzzle.AppendBlock(block);
  ASSERT_EQ(30u + 255u * 255u + 4u * 300u, block.size());
  // Width and height take one byte each, so 255 is their limit; the placement count takes two,
  // high byte first: 300 is 012c.
  EXPECT_EQ("ffff012c", Hex(Bytes(block).substr(22, 4)));
  EXPECT_EQ("fefe0107", Hex(Bytes(block).substr(block.size() - 4)));
}
