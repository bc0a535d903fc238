// The generator's own source of random numbers, so that a seed gives the
// same grids with every compiler and library: the standard distributions
// and std::shuffle may differ between implementations. xoshiro256**,
// seeded through SplitMix64.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CRandomSource {
 public:
  explicit CRandomSource(std::uint64_t seed);

  std::uint64_t Next();
  // A number from 0 to bound - 1, each equally likely. Requires bound > 0.
  std::uint64_t Below(std::uint64_t bound);
  // Puts `items` into a random order.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<std::size_t>(Below(i))]);
  }

 private:
  std::array<std::uint64_t, 4> m_state;
};

// A seed for part `index` of a run, so that each puzzle's grid depends on
// the run's seed and its own position only.
std::uint64_t DeriveSeed(std::uint64_t seed, std::uint64_t index);
