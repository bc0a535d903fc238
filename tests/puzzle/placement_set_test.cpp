#include "puzzle/placement_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

TEST(PlacementSet, TellsEachPlacementOnceNew) {
  CPlacementSet set;
  set.Reset(255, 255);
  struct Step {
    CPlacement placement;
    bool fresh;
  };
  const Step steps[] = {
      {{0, 0, 0, 0}, true},                              // the empty word's
      {{0, 0, 0, 0}, false},      {{0, 0, 3, 2}, true},  // the same start, another length, twice
      {{0, 0, 5, 2}, true},       {{0, 0, 3, 4}, true},  // another direction
      {{254, 254, 255, 7}, true}, {{0, 0, 3, 2}, false},       {{0, 0, 5, 2}, false},
      {{0, 0, 0, 0}, false},      {{254, 254, 255, 7}, false},
  };
  for (const Step& s : steps) {
    const CPlacement& p = s.placement;
    EXPECT_EQ(s.fresh, set.Insert(p)) << int{p.m_column} << " " << int{p.m_row} << " "
                                      << int{p.m_length} << " " << int{p.m_direction};
  }
}

TEST(PlacementSet, AgreesWithAnOrderedSetAcrossManyGrids) {
  // Small grids and few lengths, so that repeats and shared starts are
  // common; many grids on the same storage, and a large one between small
  // ones, whose starts the small grids after it must find empty.
  std::mt19937 random(3);
  CPlacementSet set;
  for (int grid = 0; grid < 300; ++grid) {
    const int width = grid == 150 ? 255 : 1 + static_cast<int>(random() % 6);
    const int height = grid == 150 ? 255 : 1 + static_cast<int>(random() % 6);
    set.Reset(width, height);
    std::set<std::tuple<int, int, int, int>> seen;
    const int placements = grid == 150 ? 5000 : 60;
    for (int i = 0; i < placements; ++i) {
      const CPlacement p{static_cast<std::uint8_t>(random() % static_cast<unsigned>(width)),
                         static_cast<std::uint8_t>(random() % static_cast<unsigned>(height)),
                         static_cast<std::uint8_t>(random() % 4),
                         static_cast<std::uint8_t>(random() % 8)};
      const bool fresh = seen.insert({p.m_column, p.m_row, p.m_length, p.m_direction}).second;
      ASSERT_EQ(fresh, set.Insert(p)) << "grid " << grid << ", placement " << i;
    }
  }
}

TEST(PlacementSet, ForgetsTheFirstGridHoweverManyGridsLater) {
  // The first grid's placements lie where no small grid reaches, so that
  // they stay in storage; each later large grid then asks for one of them
  // for the first time since, which must be new to it.
  std::vector<CPlacement> first;
  for (int i = 0; i < 400; ++i)
    first.push_back({static_cast<std::uint8_t>(100 + i % 150), static_cast<std::uint8_t>(i / 150),
                     3, static_cast<std::uint8_t>(i % 8)});
  CPlacementSet set;
  set.Reset(255, 255);
  for (const CPlacement& p : first) ASSERT_TRUE(set.Insert(p));
  for (int grid = 1; grid < 100; ++grid) {
    set.Reset(1, 1);
    ASSERT_TRUE(set.Insert({0, 0, 1, 0}));
  }
  for (std::size_t grid = 100; grid < 500; ++grid) {
    set.Reset(255, 255);
    ASSERT_TRUE(set.Insert(first[grid - 100])) << grid;
  }
}
