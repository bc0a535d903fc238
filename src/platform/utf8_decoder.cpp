#include "platform/utf8_decoder.h"

#include <algorithm>

namespace {

// Reads whole characters from `at`, where one starts, until `until` or,
// when a character reaches past it, to that character's end; ASCII here,
// everything else through the decoder. Gives where it stopped, or, with
// `valid` false, where the first character starts that is none or breaks
// off at the end of the `size` bytes.
std::size_t ReadCharacters(const std::uint8_t* bytes, std::size_t size, std::size_t at,
                           std::size_t until, bool& valid) {
  valid = true;
  while (at < until) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    CUtf8Decoder decoder;
    std::size_t next = at;
    CUtf8Decoder::CStep step = CUtf8Decoder::CStep::kPending;
    while (step == CUtf8Decoder::CStep::kPending && next < size) step = decoder.Step(bytes[next++]);
    if (step != CUtf8Decoder::CStep::kCharacter) {
      valid = false;
      return at;
    }
    at = next;
  }
  return at;
}

// Eight bytes a step through ASCII, a character at a time otherwise.
std::size_t CountPortably(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = 0;
  bool valid = true;
  while (at < size) {
    at += CountLeadingAscii(bytes + at, size - at);
    if (at == size) break;
    at = ReadCharacters(bytes, size, at, at + 1, valid);
    if (!valid) break;
  }
  return at;
}

#if defined(__SSE2__)
// A block of ASCII and two-byte characters is passed as a whole, its last
// lead byte's continuation looked at with the next block; any other block
// is read a character at a time, from the start of the character that
// began before it, to its end or the end of the character across it.
std::size_t CountWithSse2(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::size_t kBlock = sizeof(__m128i);
  std::size_t at = 0;
  bool leadBefore = false;
  bool valid = true;
  while (size - at >= kBlock) {
    const CUtf8Masks masks =
        Utf8MasksOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
    if (masks.m_high == 0 && !leadBefore) {
      at += kBlock;
    } else if (HoldsOnlyAsciiAndTwoByte(masks, leadBefore, 0xFFFFu)) {
      leadBefore = (masks.m_twoByteLead >> (kBlock - 1)) != 0;
      at += kBlock;
    } else {
      at = ReadCharacters(bytes, size, leadBefore ? at - 1 : at, at + kBlock, valid);
      if (!valid) return at;
      leadBefore = false;
    }
  }
  return ReadCharacters(bytes, size, leadBefore ? at - 1 : at, size, valid);
}
#endif

#if PLEXARY_X86_GNU
[[gnu::target("avx2")]] std::size_t CountAsciiWithAvx2(const std::uint8_t* bytes,
                                                       std::size_t size) {
  constexpr std::size_t kVector = sizeof(__m256i);
  std::size_t count = 0;
  for (; size - count >= 4 * kVector; count += 4 * kVector) {
    const auto* at = reinterpret_cast<const __m256i*>(bytes + count);
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
                        _mm256_or_si256(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3)));
    if (_mm256_movemask_epi8(any) != 0) break;
  }
  return count + CountLeadingAscii(bytes + count, size - count);
}

// The same, 32 bytes a block.
[[gnu::target("avx2")]] std::size_t CountWithAvx2(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::size_t kBlock = sizeof(__m256i);
  std::size_t at = 0;
  bool leadBefore = false;
  bool valid = true;
  while (size - at >= kBlock) {
    const CUtf8Masks masks =
        Utf8MasksOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at)));
    if (masks.m_high == 0 && !leadBefore) {
      // An ASCII block is mostly one of many.
      at += kBlock;
      for (; size - at >= 4 * kBlock; at += 4 * kBlock) {
        const auto* next = reinterpret_cast<const __m256i*>(bytes + at);
        const __m256i any = _mm256_or_si256(
            _mm256_or_si256(_mm256_loadu_si256(next), _mm256_loadu_si256(next + 1)),
            _mm256_or_si256(_mm256_loadu_si256(next + 2), _mm256_loadu_si256(next + 3)));
        if (_mm256_movemask_epi8(any) != 0) break;
      }
    } else if (HoldsOnlyAsciiAndTwoByte(masks, leadBefore, 0xFFFFFFFFu)) {
      leadBefore = (masks.m_twoByteLead >> (kBlock - 1)) != 0;
      at += kBlock;
    } else {
      at = ReadCharacters(bytes, size, leadBefore ? at - 1 : at, at + kBlock, valid);
      if (!valid) return at;
      leadBefore = false;
    }
  }
  return ReadCharacters(bytes, size, leadBefore ? at - 1 : at, size, valid);
}
#endif

}  // namespace

std::size_t CountLeadingUtf8(const std::uint8_t* bytes, std::size_t size, CVectors vectors) {
  switch (vectors) {
    case CVectors::kAvx2:
#if PLEXARY_X86_GNU
      return CountWithAvx2(bytes, size);
#else
      break;
#endif
    case CVectors::kSse2:
#if defined(__SSE2__)
      return CountWithSse2(bytes, size);
#else
      break;
#endif
    case CVectors::kNone:
      break;
  }
  return CountPortably(bytes, size);
}

std::size_t CountLeadingAsciiOfMany(const std::uint8_t* bytes, std::size_t size) {
#if PLEXARY_X86_GNU
  if (ProcessorHasAvx2()) return CountAsciiWithAvx2(bytes, size);
#endif
  return CountLeadingAscii(bytes, size);
}

bool CUtf8Check::Take(std::span<const std::uint8_t> piece) {
  if (!m_valid) return false;
  std::size_t at = 0;
  if (m_pendingSize > 0) {
    // The character the last piece broke off, read on into this one.
    CUtf8Decoder decoder;
    for (std::size_t i = 0; i < m_pendingSize; ++i) decoder.Step(m_pending[i]);
    CUtf8Decoder::CStep step = CUtf8Decoder::CStep::kPending;
    while (step == CUtf8Decoder::CStep::kPending && at < piece.size()) {
      step = decoder.Step(piece[at]);
      if (step == CUtf8Decoder::CStep::kPending) m_pending[m_pendingSize++] = piece[at];
      ++at;
    }
    if (step == CUtf8Decoder::CStep::kInvalid) m_valid = false;
    if (step != CUtf8Decoder::CStep::kCharacter) return m_valid;
    m_pendingSize = 0;
  }
  const std::span<const std::uint8_t> rest = piece.subspan(at);
  const std::size_t whole = CountLeadingUtf8(rest.data(), rest.size());
  if (whole == rest.size()) return true;
  // What is left is either a character this piece breaks off, which the
  // next one may finish, or no character at all.
  CUtf8Decoder decoder;
  for (std::size_t i = whole; i < rest.size(); ++i) {
    if (decoder.Step(rest[i]) != CUtf8Decoder::CStep::kPending) {
      m_valid = false;
      return false;
    }
    m_pending[m_pendingSize++] = rest[i];
  }
  return true;
}
