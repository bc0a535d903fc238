// Reads UTF-8 one byte at a time, the strict way: overlong forms, the
// surrogate halves and anything above U+10FFFF are invalid, like a stray
// continuation byte or a lead byte whose sequence breaks off. Sources,
// command lines, terminal texts and the file names of Windows are read by
// this one decoder, so a text the detection takes for UTF-8 is one the
// conversion can read. Whole blocks are read faster than a byte at a time
// where they hold only ASCII and two-byte characters, as the letters of
// most Latin scripts are (CUtf8Masks), and everything else is left to the
// decoder. The helpers at the end serve both directions: a character at a
// place, ASCII runs and the encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/processor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if PLEXARY_X86_GNU
#include <immintrin.h>
#endif

// Whether the decoder takes the three bytes that would encode a surrogate
// half, which UTF-8 has no place for. Only the file names Windows hands
// over need it: one may hold a half alone, and is written so to be handed
// back (platform/wide_text.h). Everything else refuses them.
enum class CSurrogates { kRefused, kLetThrough };

class CUtf8Decoder {
 public:
  enum class CStep { kPending, kCharacter, kInvalid };

  explicit CUtf8Decoder(CSurrogates surrogates = CSurrogates::kRefused)
      : m_surrogates(surrogates) {}

  // Takes the next byte. kCharacter when it completes a character (then
  // Character() holds it), kPending inside a sequence, kInvalid when the
  // byte cannot stand where it is; the decoder then starts afresh.
  CStep Step(std::uint8_t octet) {
    if (m_needed == 0) return StartSequence(octet);
    if (octet < m_low || octet > m_high) {
      Reset();
      return CStep::kInvalid;
    }
    m_low = kContinuationLow;
    m_high = kContinuationHigh;
    m_character = (m_character << 6) | (octet & 0x3Fu);
    return --m_needed == 0 ? CStep::kCharacter : CStep::kPending;
  }

  char32_t Character() const { return m_character; }
  // True between the lead byte of a sequence and its last byte.
  bool InSequence() const { return m_needed > 0; }
  // True when the last character completed took more than one byte.
  bool WasMultiByte() const { return m_character >= 0x80; }

 private:
  static constexpr std::uint8_t kContinuationLow = 0x80;
  static constexpr std::uint8_t kContinuationHigh = 0xBF;

  // The ranges narrowed for the byte after E0, ED, F0 and F4 are what
  // keep out overlong forms, surrogates and code points past U+10FFFF.
  CStep StartSequence(std::uint8_t octet) {
    if (octet < 0x80) {
      m_character = octet;
      return CStep::kCharacter;
    }
    if (octet >= 0xC2 && octet <= 0xDF) {
      m_needed = 1;
      m_character = octet & 0x1Fu;
    } else if (octet >= 0xE0 && octet <= 0xEF) {
      m_needed = 2;
      m_character = octet & 0x0Fu;
      if (octet == 0xE0) m_low = 0xA0;
      if (octet == 0xED && m_surrogates == CSurrogates::kRefused) m_high = 0x9F;
    } else if (octet >= 0xF0 && octet <= 0xF4) {
      m_needed = 3;
      m_character = octet & 0x07u;
      if (octet == 0xF0) m_low = 0x90;
      if (octet == 0xF4) m_high = 0x8F;
    } else {
      return CStep::kInvalid;
    }
    return CStep::kPending;
  }

  void Reset() {
    m_needed = 0;
    m_low = kContinuationLow;
    m_high = kContinuationHigh;
  }

  CSurrogates m_surrogates;
  char32_t m_character = 0;
  int m_needed = 0;
  std::uint8_t m_low = kContinuationLow;
  std::uint8_t m_high = kContinuationHigh;
};

// How many bytes at the front of `bytes` are ASCII, which is the same in
// UTF-8 and in Palm Latin; read 64 at a time, since sources are mostly
// ASCII and whole buffers of them pass through here.
inline std::size_t CountLeadingAscii(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  // Whole files are scanned with this: 128 bytes a step, in vector
  // registers where the machine has them (GCC and Clang both take the
  // vector type; the operations are plain C++ on it).
  using CWords = std::uint64_t __attribute__((vector_size(4 * sizeof(std::uint64_t))));
  std::size_t count = 0;
  while (size - count >= 4 * sizeof(CWords)) {
    CWords words[4];
    std::memcpy(words, bytes + count, sizeof words);
    const CWords any = (words[0] | words[1] | words[2] | words[3]) & kHighBits;
    if ((any[0] | any[1] | any[2] | any[3]) != 0) break;
    count += sizeof words;
  }
  while (size - count >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes + count, sizeof word);
    if ((word & kHighBits) != 0) break;
    count += sizeof word;
  }
  while (count < size && bytes[count] < 0x80) ++count;
  return count;
}

// The bytes of a block of 16 or 32 as bit masks, bit i for byte i: those of
// 0x80 and above, the continuation bytes (0x80-0xBF) and the lead bytes of
// two-byte characters (0xC2-0xDF, as 0xC0 and 0xC1 would only lead
// overlong forms).
struct CUtf8Masks {
  std::uint32_t m_high = 0;
  std::uint32_t m_continuation = 0;
  std::uint32_t m_twoByteLead = 0;
};

// True when the block whose masks these are, `all` its bits, holds ASCII
// and two-byte characters only, each whole but for a lead byte at its very
// end, whose continuation comes next: every continuation byte follows a
// lead byte, and every lead byte but the last is followed by one.
// `leadBefore`: the block's first byte continues a character whose lead
// byte ended the block before.
inline bool HoldsOnlyAsciiAndTwoByte(const CUtf8Masks& masks, bool leadBefore, std::uint32_t all) {
  const std::uint32_t continued = ((masks.m_twoByteLead << 1) | (leadBefore ? 1u : 0u)) & all;
  return (masks.m_high & ~(masks.m_continuation | masks.m_twoByteLead)) == 0 &&
         masks.m_continuation == continued;
}

// The masks of 16 or 32 bytes: as signed bytes, a continuation byte lies
// below -64 (0xC0), a two-byte lead from -62 (0xC2) to -33 (0xDF).
#if defined(__SSE2__)
inline CUtf8Masks Utf8MasksOf(__m128i bytes) {
  const auto mask = [](__m128i set) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(set)) & 0xFFFFu;
  };
  const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)),
                                     _mm_cmpgt_epi8(_mm_set1_epi8(-32), bytes));
  return {mask(bytes), mask(_mm_cmpgt_epi8(_mm_set1_epi8(-64), bytes)), mask(lead)};
}
#endif
#if PLEXARY_X86_GNU
[[gnu::target("avx2")]] inline CUtf8Masks Utf8MasksOf(__m256i bytes) {
  const __m256i continuation = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), bytes);
  const __m256i lead = _mm256_and_si256(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-63)),
                                        _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), bytes));
  return {static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(continuation)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(lead))};
}
#endif

// How many bytes at the front of `bytes` are whole characters of UTF-8 as
// the decoder reads them (surrogates refused): where the first character
// lies that is not, or that breaks off at the end. ASCII runs and blocks
// of two-byte characters are passed 16 or 32 bytes a step with `vectors`
// (which the processor must have: ProcessorHas), 8 without.
std::size_t CountLeadingUtf8(const std::uint8_t* bytes, std::size_t size,
                             CVectors vectors = WidestVectors());

// Tells whether bytes given piece by piece, as a stream is read, are UTF-8
// as a whole; a character may be split between two pieces.
class CUtf8Check {
 public:
  // Takes the next piece. False once a byte taken, this or an earlier
  // one, is no part of a character.
  bool Take(std::span<const std::uint8_t> piece);
  // True when every byte taken is part of a whole character.
  bool Whole() const { return m_valid && m_pendingSize == 0; }

 private:
  bool m_valid = true;
  // The first bytes of a character that the last piece broke off.
  std::uint8_t m_pending[4] = {};
  std::size_t m_pendingSize = 0;
};

// CountLeadingAscii for a long text, such as the rest of a source: with
// AVX2, where the processor has it, 128 bytes a step in a quarter of the
// instructions.
std::size_t CountLeadingAsciiOfMany(const std::uint8_t* bytes, std::size_t size);

// Appends `character` to `out` in UTF-8.
inline void AppendUtf8(std::string& out, char32_t character) {
  const auto unit = [&out](char32_t bits) {
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(bits)));
  };
  if (character < 0x80) {
    unit(character);
  } else if (character < 0x800) {
    unit(0xC0 | (character >> 6));
    unit(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    unit(0xE0 | (character >> 12));
    unit(0x80 | ((character >> 6) & 0x3F));
    unit(0x80 | (character & 0x3F));
  } else {
    unit(0xF0 | (character >> 18));
    unit(0x80 | ((character >> 12) & 0x3F));
    unit(0x80 | ((character >> 6) & 0x3F));
    unit(0x80 | (character & 0x3F));
  }
}

// The length of the UTF-8 character at the start of `text`, and what it
// is; 0 when no whole character starts there.
inline std::size_t Utf8CharacterAt(std::string_view text, char32_t& character,
                                   CSurrogates surrogates = CSurrogates::kRefused) {
  CUtf8Decoder decoder(surrogates);
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (decoder.Step(static_cast<std::uint8_t>(text[i]))) {
      case CUtf8Decoder::CStep::kCharacter:
        character = decoder.Character();
        return i + 1;
      case CUtf8Decoder::CStep::kInvalid:
        return 0;
      case CUtf8Decoder::CStep::kPending:
        break;
    }
  }
  return 0;
}
