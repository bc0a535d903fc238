#include "puzzle/placement_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

namespace {

auto Fields(const CPlacement& p) {
  return std::tuple{p.m_column, p.m_row, p.m_length, p.m_direction};
}

}  // namespace

TEST(PlacementSet, TellsEachPlacementOnceNewEvenAfterClear) {
  CPlacementSet set;
  struct Step {
    CPlacement placement;
    bool fresh;
  };
  const Step steps[] = {
      {{0, 0, 0, 0}, true},                              // the empty word's
      {{0, 0, 0, 0}, false},      {{0, 0, 3, 2}, true},  // the same start, another length
      {{0, 0, 3, 4}, true},                              // another direction
      {{255, 255, 255, 7}, true},                        // every field at its largest
      {{0, 0, 3, 2}, false},      {{255, 255, 255, 7}, false},
  };
  for (const Step& s : steps) EXPECT_EQ(s.fresh, set.Insert(s.placement));
  set.Clear();
  EXPECT_TRUE(set.Insert({0, 0, 3, 2})) << "after Clear";
}

TEST(PlacementSet, AgreesWithAnOrderedSetWhileItGrows) {
  // Few values per field, so that repeats are common, across enough
  // insertions to grow the table many times, with Clears in between, one
  // of them of a large table.
  std::mt19937 random(3);
  CPlacementSet set;
  std::set<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>> seen;
  for (int i = 0; i < 60000; ++i) {
    const CPlacement placement{
        static_cast<std::uint8_t>(random() % 40), static_cast<std::uint8_t>(random() % 40),
        static_cast<std::uint8_t>(random() % 8), static_cast<std::uint8_t>(random() % 8)};
    ASSERT_EQ(seen.insert(Fields(placement)).second, set.Insert(placement)) << i;
    if (i == 100 || i == 30000) {
      set.Clear();
      seen.clear();
    }
  }
}
