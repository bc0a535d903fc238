#include "generate/random_source.h"

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Needs k from 1 to 63, as a shift by 64 is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The high 64 bits of a * b, and the low ones into `low`, the same on every
// machine: exact arithmetic, in one instruction where the compiler has
// 128-bit integers, in four halves where it has not.
std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b, std::uint64_t& low) {
#if defined(__SIZEOF_INT128__)
  // An extension of GCC and Clang, which the pedantic warnings would name.
  __extension__ typedef unsigned __int128 CProduct;
  const CProduct product = static_cast<CProduct>(a) * b;
  low = static_cast<std::uint64_t>(product);
  return static_cast<std::uint64_t>(product >> 64);
#else
  const std::uint64_t a0 = a & 0xFFFFFFFF;
  const std::uint64_t a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF;
  const std::uint64_t b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0;
  const std::uint64_t p01 = a0 * b1;
  const std::uint64_t p10 = a1 * b0;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  low = (middle << 32) | (p00 & 0xFFFFFFFF);
  return a1 * b1 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
#endif
}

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
  // The high half of a draw times the bound, drawn again while the low
  // half falls where some numbers would come up once more often than the
  // others: each number equally likely, and nearly always one draw.
  std::uint64_t low = 0;
  std::uint64_t high = MultiplyHigh(Next(), bound, low);
  if (low < bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) high = MultiplyHigh(Next(), bound, low);
  }
  return high;
}

std::uint64_t DeriveSeed(std::uint64_t seed, std::uint64_t index) {
  std::uint64_t state = seed ^ (index * 0xD1B54A32D192ED03ULL);
  SplitMix(state);
  return SplitMix(state);
}
