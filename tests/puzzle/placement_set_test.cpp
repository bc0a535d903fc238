#include "puzzle/placement_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

namespace {

auto Key(const CPlacement& p) {
  return std::tuple(p.m_column, p.m_row, p.m_length, p.m_direction);
}

}  // namespace

TEST(PlacementSet, TellsEachPlacementOnlyOnceNew) {
  CPlacementSet set;
  struct Step {
    CPlacement placement;
    bool fresh;
  };
  const Step steps[] = {
      {{0, 0, 3, 2}, true},
      {{0, 0, 3, 2}, false},
      {{0, 0, 3, 4}, true},       // another direction
      {{0, 0, 4, 2}, true},       // another length
      {{1, 0, 3, 2}, true},       // another column
      {{0, 1, 3, 2}, true},       // another row
      {{0, 0, 0, 0}, true},       // all zero is a placement like any other
      {{0, 0, 0, 0}, false},
      {{255, 255, 255, 7}, true},  // the largest bytes
      {{255, 255, 255, 7}, false},
      {{0, 0, 3, 4}, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.fresh, set.Insert(s.placement))
        << int(s.placement.m_column) << " " << int(s.placement.m_row) << " "
        << int(s.placement.m_length) << " " << int(s.placement.m_direction);
  }
}

TEST(PlacementSet, AgreesWithAnOrderedSetWhileItGrows) {
  // Few distinct values per field, so that repeats are common, across
  // enough insertions to grow the table many times.
  std::mt19937 random(5);
  CPlacementSet set;
  std::set<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>> seen;
  for (int i = 0; i < 200000; ++i) {
    const CPlacement placement{static_cast<std::uint8_t>(random() % 256),
                               static_cast<std::uint8_t>(random() % 64),
                               static_cast<std::uint8_t>(random() % 8),
                               static_cast<std::uint8_t>(random() % 8)};
    ASSERT_EQ(seen.insert(Key(placement)).second, set.Insert(placement)) << i;
  }
}
