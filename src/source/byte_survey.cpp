#include "source/byte_survey.h"

#include <cstring>

#include "platform/processor.h"

#if PLEXARY_X86_GNU
#include <immintrin.h>
#define PLEXARY_SURVEY_AVX2 1
#endif

namespace {

constexpr std::uint8_t kEndOfFile = 0x1A;

bool IsOrdinary(std::uint8_t byte) { return byte != 0 && byte != kEndOfFile && byte < 0x80; }

#if PLEXARY_SURVEY_AVX2
// 128 bytes a step. A byte is ordinary when the smaller of it and
// itself XOR 0x1A lies in 0x01-0x7F, that is above zero as a signed byte:
// NUL and 0x1A give zero, and a byte of 0x80 or above keeps its high bit
// either way. The smallest of four such bytes, signed, tells for all four.
[[gnu::target("avx2")]] inline __m256i SmallerOfEach(const std::uint8_t* at, __m256i endOfFile) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return _mm256_min_epu8(v, _mm256_xor_si256(v, endOfFile));
}

[[gnu::target("avx2")]] std::size_t CountWithAvx2(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::size_t kVector = sizeof(__m256i);
  constexpr std::size_t kStep = 4 * kVector;
  const __m256i endOfFile = _mm256_set1_epi8(static_cast<char>(kEndOfFile));
  const __m256i zero = _mm256_setzero_si256();
  std::size_t count = 0;
  for (; size - count >= kStep; count += kStep) {
    const std::uint8_t* at = bytes + count;
    const __m256i least = _mm256_min_epi8(
        _mm256_min_epi8(SmallerOfEach(at, endOfFile), SmallerOfEach(at + kVector, endOfFile)),
        _mm256_min_epi8(SmallerOfEach(at + 2 * kVector, endOfFile),
                        SmallerOfEach(at + 3 * kVector, endOfFile)));
    if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(least, zero))) != 0xFFFFFFFFu)
      break;
  }
  while (count < size && IsOrdinary(bytes[count])) ++count;
  return count;
}
#endif

}  // namespace

std::size_t CountLeadingOrdinaryAsciiPortably(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  // Some high bit is set here when a byte of `word` is zero (and none when
  // no byte is, as the borrow only starts at a zero byte).
  const auto anyZero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
  std::size_t count = 0;
  for (; size - count >= sizeof(std::uint64_t); count += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes + count, sizeof word);
    if (((word & kHighBits) | anyZero(word) | anyZero(word ^ (kOnes * kEndOfFile))) != 0) break;
  }
  while (count < size && IsOrdinary(bytes[count])) ++count;
  return count;
}

std::size_t CountLeadingOrdinaryAscii(const std::uint8_t* bytes, std::size_t size) {
#if PLEXARY_SURVEY_AVX2
  if (ProcessorHasAvx2()) return CountWithAvx2(bytes, size);
#endif
  return CountLeadingOrdinaryAsciiPortably(bytes, size);
}
