#include "support/reference_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/puzzle_grid.h"

namespace {

struct CPlacesCase {
  std::vector<std::string> m_rows;
  std::string m_word;
  std::size_t m_places;
};

TEST(ScanForPlaces, CountsEachRunOfCellsOnce) {
  const std::vector<std::string> animals = {"CAT", "ODE", "WEB"};
  const std::vector<CPlacesCase> cases = {
      {animals, "CAT", 1},
      {animals, "TAC", 1},  // the same cells, read the other way: another word
      {animals, "E", 2},    // a letter, in all eight directions, is one place
      {animals, "EE", 1},   // a palindrome: (1,2) up-right and (2,1) down-left
      {animals, "CDB", 1},
      {animals, "cat", 0},
      {animals, "CATS", 0},
      {animals, "", 1},
      {{"ABA"}, "ABA", 1},
      {{"AAA"}, "AA", 2},
      {{"AAA"}, "AAA", 1},
      {{"AAA", "AAA", "AAA"}, "AAA", 8},  // 3 rows, 3 columns, 2 diagonals
      {{"ABAB"}, "ABA", 1},
      {{"ABAB"}, "BA", 3},  // 1-2, and read leftwards 1-0 and 3-2
      {{"CAT", "AXA", "TAC"}, "CAT", 4},
      {{}, "A", 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CPlacesCase& c = cases[i];
    EXPECT_EQ(c.m_places, ScanForPlaces(Grid(c.m_rows), c.m_word, 100))
        << "case " << i << ": " << c.m_word;
  }
}

TEST(ScanForPlaces, StopsAtTheLimit) {
  const CPuzzle grid = Grid({"AAA", "AAA", "AAA"});
  EXPECT_EQ(2u, ScanForPlaces(grid, "AAA", 2));
  EXPECT_EQ(0u, ScanForPlaces(grid, "AAA", 0));
  EXPECT_EQ(9u, ScanForPlaces(grid, "A", 50));
}

}  // namespace
