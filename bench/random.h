// The bench tools' random numbers: splitmix64, small, fast and fully
// specified, so that a source generated from a seed is the same bytes on
// every machine.
#pragma once

#include <cstddef>
#include <cstdint>

class CRandom {
 public:
  explicit CRandom(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to bound - 1.
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
  // A number from `low` to `high`, both included.
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  char Letter(char first) { return static_cast<char>(first + Between(0, 25)); }

 private:
  std::uint64_t m_state;
};
