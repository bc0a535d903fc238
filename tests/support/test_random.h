// Random draws for tests that are the same with every C++ library. The
// sequence of std::mt19937 is fixed by the standard, but what
// std::uniform_int_distribution and std::shuffle make of it is each
// library's own: under libc++ (the WebAssembly build's) a test would get
// other sources than under libstdc++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

class CTestRandom {
 public:
  explicit CTestRandom(std::uint32_t seed) : m_engine(seed) {}

  // A number from `low` to `high`, both included (at most 2^32 of them).
  // The remainder's slight bias is of no matter to a test.
  int Between(int low, int high) {
    const auto count = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(Next() % count));
  }
  // A number below `bound`, which must be from 1 to 2^32.
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

  template <typename Items>
  void Shuffle(Items& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  std::uint64_t Next() { return static_cast<std::uint64_t>(m_engine()); }
  std::mt19937 m_engine;
};
