#include "puzzle/puzzle.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/puzzle_grid.h"

namespace {

struct CLocateCase {
  std::string word;
  std::optional<CWordLocation> location;
};

void ExpectLocations(const CPuzzle& puzzle, const std::vector<CLocateCase>& cases) {
  for (const auto& c : cases) {
    const auto found = puzzle.LocateWord(c.word);
    ASSERT_EQ(c.location.has_value(), found.has_value()) << c.word;
    if (found) {
      EXPECT_EQ(c.location->m_column, found->m_column) << c.word;
      EXPECT_EQ(c.location->m_row, found->m_row) << c.word;
      EXPECT_EQ(c.location->m_direction, found->m_direction) << c.word;
    }
  }
}

constexpr std::nullopt_t kNowhere = std::nullopt;

}  // namespace

TEST(WordLocator, FindsWordsInAllDirectionsWithTheFixedTieBreak) {
  const CPuzzle puzzle = Grid({"CAT", "ODE", "WEB"});
  ExpectLocations(puzzle, {
      {"CAT", CWordLocation{0, 0, 2}},   // ends in the last column
      {"COW", CWordLocation{0, 0, 4}},   // ends in the last row
      {"CDB", CWordLocation{0, 0, 3}},   // ends in the corner
      {"BEW", CWordLocation{2, 2, 6}},
      {"TAC", CWordLocation{2, 0, 6}},
      {"WOC", CWordLocation{0, 2, 0}},
      {"BDC", CWordLocation{2, 2, 7}},
      {"WDT", CWordLocation{0, 2, 1}},
      {"TDW", CWordLocation{2, 0, 5}},
      {"TEB", CWordLocation{2, 0, 4}},
      // Column 1 comes before column 2, whatever the row.
      {"E", CWordLocation{1, 2, 0}},
      {"EE", CWordLocation{1, 2, 1}},
      {"C", CWordLocation{0, 0, 0}},
      {"", CWordLocation{0, 0, 0}},
      {"cat", kNowhere},
      {"CATS", kNowhere},
      {"CAB", kNowhere},
      {"X", kNowhere},
  });
}

TEST(WordLocator, PalindromeIsFoundFromItsFirstEnd) {
  ExpectLocations(Grid({"ABA"}), {
      {"ABA", CWordLocation{0, 0, 2}},
      {"AB", CWordLocation{0, 0, 2}},
      {"BA", CWordLocation{1, 0, 2}},
      {"A", CWordLocation{0, 0, 0}},
      {"ABAB", kNowhere},
  });
}

TEST(WordLocator, SingleRowAndSingleColumn) {
  ExpectLocations(Grid({"DOGS"}), {
      {"DOGS", CWordLocation{0, 0, 2}},
      {"SGOD", CWordLocation{3, 0, 6}},
      {"GO", CWordLocation{2, 0, 6}},
      {"OG", CWordLocation{1, 0, 2}},
      {"DO G", kNowhere},
  });
  ExpectLocations(Grid({"D", "O", "G"}), {
      {"DOG", CWordLocation{0, 0, 4}},
      {"GOD", CWordLocation{0, 2, 0}},
      {"G", CWordLocation{0, 2, 0}},
      {"DOGS", kNowhere},
  });
}

TEST(WordLocator, GridWithoutCellsFindsNothing) {
  ExpectLocations(Grid({}), {{"", kNowhere}, {"A", kNowhere}});
}

TEST(WordLocator, HighBytesAreLettersLikeAnyOther) {
  ExpectLocations(Grid({"\xC9T\xC9"}), {
      {"\xC9T", CWordLocation{0, 0, 2}},
      {"T\xC9", CWordLocation{1, 0, 2}},
      {"\xE9", kNowhere},
  });
}

TEST(WordLocator, StepStopsAtEveryEdge) {
  const CPuzzle puzzle = Grid({"AB", "CD"});
  struct Case { int column, row, direction; bool inside; int toColumn, toRow; };
  const Case cases[] = {
      {0, 1, 0, true, 0, 0},  {0, 0, 0, false, 0, 0}, {0, 1, 1, true, 1, 0},
      {1, 0, 2, false, 0, 0}, {0, 0, 3, true, 1, 1},  {0, 1, 4, false, 0, 0},
      {1, 0, 5, true, 0, 1},  {0, 0, 6, false, 0, 0}, {1, 1, 7, true, 0, 0},
  };
  for (const auto& c : cases) {
    int column = c.column;
    int row = c.row;
    EXPECT_EQ(c.inside, puzzle.Step(column, row, c.direction)) << c.direction;
    if (c.inside) {
      EXPECT_EQ(c.toColumn, column) << c.direction;
      EXPECT_EQ(c.toRow, row) << c.direction;
    }
  }
  EXPECT_EQ('C', puzzle.CellAt(0, 1));
  EXPECT_EQ('B', puzzle.CellAt(1, 0));
}

TEST(PuzzleBlock, GridWithTwoPlacements) {
  CPuzzle puzzle = Grid({"CAT", "ODE", "WEB"});
  puzzle.m_placements = {{0, 0, 3, 2}, {0, 0, 3, 4}};
  CByteArray block;
  puzzle.AppendBlock(block);
  EXPECT_EQ(47u, block.size());
  EXPECT_EQ("001e" + std::string(40, '0') + "0303" "0002" "00000000" +
                Hex("CATODEWEB") + "00000302" "00000304",
            Hex(Bytes(block)));
}

TEST(PuzzleBlock, EmptyPuzzleAndBlocksBackToBack) {
  const CPuzzle empty;
  CByteArray block = {0xAA};
  empty.AppendBlock(block);
  empty.AppendBlock(block);
  EXPECT_EQ("aa" "001e" + std::string(56, '0') + "001e" + std::string(56, '0'),
            Hex(Bytes(block)));
}

TEST(PuzzleBlock, LargestGridFitsItsByteFields) {
  CPuzzle puzzle = Grid(std::vector<std::string>(255, std::string(255, 'x')));
  puzzle.m_placements.assign(300, CPlacement{254, 254, 1, 7});
  CByteArray block;
  puzzle.AppendBlock(block);
  ASSERT_EQ(30u + 255u * 255u + 4u * 300u, block.size());
  EXPECT_EQ("ffff012c", Hex(Bytes(block).substr(22, 4)));
  EXPECT_EQ("fefe0107", Hex(Bytes(block).substr(block.size() - 4)));
}
