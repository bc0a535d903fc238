#include "generate/random_source.h"

#include <bit>

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

CRandomSource::CRandomSource(std::uint64_t seed) {
  for (std::uint64_t& word : m_state) word = SplitMix(seed);
}

std::uint64_t CRandomSource::Next() {
  const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
  const std::uint64_t t = m_state[1] << 17;
  m_state[2] ^= m_state[0];
  m_state[3] ^= m_state[1];
  m_state[1] ^= m_state[2];
  m_state[0] ^= m_state[3];
  m_state[2] ^= t;
  m_state[3] = RotateLeft(m_state[3], 45);
  return result;
}

std::uint64_t CRandomSource::Below(std::uint64_t bound) {
  if (bound == 1) return 0;
  // The top bits of a draw, as many as the largest number needs, drawn
  // again while they are too large: each number equally likely, with no
  // division, and fewer than two draws on average.
  const int shift = 64 - static_cast<int>(std::bit_width(bound - 1));
  for (;;) {
    const std::uint64_t value = Next() >> shift;
    if (value < bound) return value;
  }
}

std::uint64_t DeriveSeed(std::uint64_t seed, std::uint64_t index) {
  std::uint64_t state = seed ^ (index * 0xD1B54A32D192ED03ULL);
  SplitMix(state);
  return SplitMix(state);
}
