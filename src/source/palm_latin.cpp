#include "source/palm_latin.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/utf8_decoder.h"

namespace {

// What each byte shows on the handheld. Palm Latin is Windows-1252 with
// these differences:
//   0x81, 0x9D  undefined in Windows-1252; C1 control codes here
//   0x8D, 0x8F, 0x90
//               undefined in Windows-1252; diamond, heart and spade suits
//   0x8E        the club suit, where Windows-1252 has Z with caron
//   0x9B        a C1 control code, where Windows-1252 has the single
//               right-pointing angle quotation mark
//   0x9E        a C1 control code, where Windows-1252 has z with caron
// So "Ž", "ž" and "›" have no byte on the handheld, and the suits have one.
constexpr std::array<char16_t, 256> kPalmLatin = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 78
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x2666, 0x2663, 0x2665,  // 88
    0x2660, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x009B, 0x0153, 0x009D, 0x009E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// Only bytes 0x80-0x9F show a character other than their own number.
constexpr std::size_t kDifferentFirst = 0x80;
constexpr std::size_t kDifferentEnd = 0xA0;

constexpr std::string_view kInvalidUtf8 = "Line is not valid UTF-8!";

// The byte of each two-byte character, U+0080 to U+07FF, by its lead
// byte (0xC2-0xDF) and its continuation's six bits; 0 where Palm Latin
// has none (no two-byte character is U+0000).
constexpr std::size_t kTwoByteLeads = 0xE0 - 0xC2;
constexpr auto kTwoByteCharacters = [] {
  std::array<std::uint8_t, kTwoByteLeads * 64> bytes{};
  for (std::size_t b = 0x80; b < kPalmLatin.size(); ++b) {
    const char32_t character = kPalmLatin[b];
    if (character >= 0x80 && character < 0x800)
      bytes[((character >> 6) - 2) * 64 + (character & 0x3F)] = static_cast<std::uint8_t>(b);
  }
  return bytes;
}();

// One conversion under way: the bytes read so far from `m_from` and those
// written to `m_to`, and how it ended once it has.
struct CConversionRun {
  const std::uint8_t* m_from;
  std::size_t m_size;
  std::uint8_t* m_to;
  bool m_cutShort;
  std::size_t m_read = 0;
  CUtf8Conversion m_result{};
  bool m_ended = false;
};

// Converts the characters from run.m_read on, one by one, until `until`
// or, for a character across it, its end; ends the run at a fault, or at
// a character broken off by the end. The written bytes never come ahead of
// the read ones, so that nothing unread is spoilt when both are the same.
void ConvertCharacters(CConversionRun& run, std::size_t until) {
  const std::uint8_t* const from = run.m_from;
  std::uint8_t* const to = run.m_to;
  // In locals: a byte stored through `to` could otherwise stand for a
  // change of the run.
  std::size_t in = run.m_read;
  std::size_t out = run.m_result.m_length;
  while (in < until) {
    const std::uint8_t byte = from[in];
    if (byte < 0x80) {
      to[out++] = byte;
      ++in;
      continue;
    }
    if (byte >= 0xC2 && byte <= 0xDF && in + 1 < run.m_size && (from[in + 1] & 0xC0) == 0x80) {
      const std::size_t bits = std::size_t{byte - 0xC2u} * 64 + (from[in + 1] & 0x3Fu);
      if (const std::uint8_t palm = kTwoByteCharacters[bits]; palm != 0) {
        to[out++] = palm;
        in += 2;
        continue;
      }
    }
    CUtf8Decoder decoder;
    CUtf8Decoder::CStep step = CUtf8Decoder::CStep::kPending;
    while (step == CUtf8Decoder::CStep::kPending && in < run.m_size)
      step = decoder.Step(from[in++]);
    run.m_ended = true;
    if (step == CUtf8Decoder::CStep::kPending) {
      // Broken off by the end: dropped from a text cut short.
      if (!run.m_cutShort) run.m_result.m_fault = CConversionFault::kInvalid;
      break;
    }
    if (step == CUtf8Decoder::CStep::kInvalid) {
      run.m_result.m_fault = CConversionFault::kInvalid;
      break;
    }
    const auto palm = UnicodeToPalmLatin(decoder.Character());
    if (!palm) {
      run.m_result.m_fault = CConversionFault::kUnmappable;
      run.m_result.m_character = decoder.Character();
      break;
    }
    to[out++] = *palm;
    run.m_ended = false;
  }
  run.m_read = in;
  run.m_result.m_length = out;
}

// ASCII runs eight bytes a step, moved up behind the letters converted.
void ConvertPortably(CConversionRun& run) {
  while (!run.m_ended && run.m_read < run.m_size) {
    const std::size_t ascii = CountLeadingAscii(run.m_from + run.m_read, run.m_size - run.m_read);
    std::uint8_t* const out = run.m_to + run.m_result.m_length;
    if (out != run.m_from + run.m_read) std::memmove(out, run.m_from + run.m_read, ascii);
    run.m_read += ascii;
    run.m_result.m_length += ascii;
    if (run.m_read < run.m_size) ConvertCharacters(run, run.m_read + 1);
  }
}

#if defined(__SSE2__)
// Blocks of ASCII 16 bytes a step; any other block a character at a time.
// A block is stored where its bytes go before anything behind it is read,
// and never reaches past the block read, so the bytes written stay behind
// those read.
void ConvertWithSse2(CConversionRun& run) {
  constexpr std::size_t kBlock = sizeof(__m128i);
  while (!run.m_ended && run.m_size - run.m_read >= kBlock) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.m_from + run.m_read));
    if (_mm_movemask_epi8(bytes) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(run.m_to + run.m_result.m_length), bytes);
      run.m_read += kBlock;
      run.m_result.m_length += kBlock;
    } else {
      ConvertCharacters(run, run.m_read + kBlock);
    }
  }
  if (!run.m_ended) ConvertCharacters(run, run.m_size);
}
#endif

#if PLEXARY_X86_GNU
// For each set of eight kept bytes, by its mask, their places packed to
// the front, and how many there are. The places behind them are the last
// byte's: in place, a lead byte left at the end of a block for the next
// one may lie under them, and is written over with itself.
constexpr auto kPackedPlaces = [] {
  std::array<std::array<std::uint8_t, 8>, 256> places{};
  for (std::size_t mask = 0; mask < places.size(); ++mask) {
    places[mask].fill(7);
    std::size_t count = 0;
    for (std::uint8_t bit = 0; bit < 8; ++bit)
      if ((mask >> bit & 1) != 0) places[mask][count++] = bit;
  }
  return places;
}();
constexpr auto kKeptCount = [] {
  std::array<std::uint8_t, 256> counts{};
  for (std::size_t mask = 0; mask < counts.size(); ++mask)
    counts[mask] = static_cast<std::uint8_t>(std::popcount(mask));
  return counts;
}();

// The blocks below take ASCII and Latin-1 letters (U+00A0 to U+00FF,
// whose lead bytes are 0xC2 and 0xC3) at once: the byte behind a 0xC3
// gains 0x40, the one behind a 0xC2 is the letter already, and the lead
// bytes are packed out, eight bytes at a time by kPackedPlaces. A lead
// byte at a block's end is left for the next block. A block that holds
// anything else is not taken (false, nothing done).
//
// The masks of a block of them: every high byte a continuation or one of
// the two leads, and behind 0xC2 no C1 control (0x80-0x9F), which the
// handheld mostly lacks.
[[gnu::target("avx2")]] inline bool HoldsOnlyLatin1(const CUtf8Masks& masks, std::uint32_t leadC2,
                                                    std::uint32_t belowA0, std::uint32_t all) {
  return HoldsOnlyAsciiAndTwoByte(masks, false, all) &&
         (belowA0 & masks.m_continuation & (leadC2 << 1)) == 0;
}

inline std::uint32_t MaskOf(__m128i set) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(set));
}
[[gnu::target("avx2")]] inline std::uint32_t MaskOf(__m256i set) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(set));
}

// 16 bytes.
[[gnu::target("avx2")]] inline bool ConvertLatin1Block(const std::uint8_t* from, std::uint8_t* to,
                                                       std::size_t& in, std::size_t& out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + in));
  const __m128i c3 = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC3)));
  const std::uint32_t leadC2 =
      MaskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC2))));
  const CUtf8Masks masks{MaskOf(bytes), MaskOf(_mm_cmpgt_epi8(_mm_set1_epi8(-64), bytes)),
                         leadC2 | MaskOf(c3)};
  if (!HoldsOnlyLatin1(masks, leadC2, MaskOf(_mm_cmpgt_epi8(_mm_set1_epi8(-96), bytes)), 0xFFFFu))
    return false;
  const __m128i letters =
      _mm_add_epi8(bytes, _mm_and_si128(_mm_slli_si128(c3, 1), _mm_set1_epi8(0x40)));
  const std::size_t taken = (masks.m_twoByteLead >> 15) != 0 ? 15 : 16;
  // A lead byte left for the next block is no more kept than any other.
  const std::uint32_t kept = ~masks.m_twoByteLead & 0xFFFFu;
  const std::uint32_t low = kept & 0xFF;
  const std::uint32_t high = kept >> 8;
  std::uint64_t lowPlaces;
  std::uint64_t highPlaces;
  std::memcpy(&lowPlaces, kPackedPlaces[low].data(), sizeof lowPlaces);
  std::memcpy(&highPlaces, kPackedPlaces[high].data(), sizeof highPlaces);
  const std::uint64_t secondEight = highPlaces + 0x0808080808080808u;
  const __m128i places =
      _mm_set_epi64x(static_cast<long long>(secondEight), static_cast<long long>(lowPlaces));
  const __m128i packed = _mm_shuffle_epi8(letters, places);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to + out), packed);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to + out + kKeptCount[low]),
                   _mm_srli_si128(packed, 8));
  in += taken;
  out += std::size_t{kKeptCount[low]} + kKeptCount[high];
  return true;
}

// 32 bytes, each half packed apart: a shuffle stays within its half, and
// the second half is stored behind what the first kept.
[[gnu::target("avx2")]] inline bool ConvertLatin1Block(__m256i bytes, std::uint8_t* to,
                                                       std::size_t& in, std::size_t& out) {
  const __m256i c3 = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xC3)));
  const std::uint32_t leadC2 =
      MaskOf(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xC2))));
  const CUtf8Masks masks{MaskOf(bytes), MaskOf(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), bytes)),
                         leadC2 | MaskOf(c3)};
  if (!HoldsOnlyLatin1(masks, leadC2, MaskOf(_mm256_cmpgt_epi8(_mm256_set1_epi8(-96), bytes)),
                       0xFFFFFFFFu))
    return false;
  // Each byte's flag moved up one byte, across the halves too.
  const __m256i afterC3 = _mm256_alignr_epi8(c3, _mm256_permute2x128_si256(c3, c3, 0x08), 15);
  const __m256i letters = _mm256_add_epi8(bytes, _mm256_and_si256(afterC3, _mm256_set1_epi8(0x40)));
  const std::size_t taken = (masks.m_twoByteLead >> 31) != 0 ? 31 : 32;
  // A lead byte left for the next block is no more kept than any other.
  const std::uint32_t kept = ~masks.m_twoByteLead;
  std::uint64_t places[4];
  std::size_t counts[4];
  for (std::size_t quarter = 0; quarter < 4; ++quarter) {
    const std::uint32_t bits = kept >> (8 * quarter) & 0xFF;
    std::memcpy(&places[quarter], kPackedPlaces[bits].data(), sizeof places[quarter]);
    counts[quarter] = kKeptCount[bits];
  }
  constexpr std::uint64_t kSecondEight = 0x0808080808080808u;
  const __m256i packed = _mm256_shuffle_epi8(
      letters, _mm256_set_epi64x(static_cast<long long>(std::uint64_t{places[3] + kSecondEight}),
                                 static_cast<long long>(places[2]),
                                 static_cast<long long>(std::uint64_t{places[1] + kSecondEight}),
                                 static_cast<long long>(places[0])));
  const __m128i first = _mm256_castsi256_si128(packed);
  const __m128i second = _mm256_extracti128_si256(packed, 1);
  std::uint8_t* const at = to + out;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at), first);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at + counts[0]), _mm_srli_si128(first, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at + counts[0] + counts[1]), second);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at + counts[0] + counts[1] + counts[2]),
                   _mm_srli_si128(second, 8));
  in += taken;
  out += counts[0] + counts[1] + counts[2] + counts[3];
  return true;
}

// ASCII and Latin-1 letters 32 bytes a step, or 16 where the 32 hold
// something else, anything else a character at a time. The blocks are
// stored as with SSE2: never past what was read, but for a lead byte left
// at the end, which kPackedPlaces writes over with itself.
[[gnu::target("avx2")]] void ConvertWithAvx2(CConversionRun& run) {
  constexpr std::size_t kBlock = sizeof(__m256i);
  constexpr std::size_t kHalf = sizeof(__m128i);
  const std::uint8_t* const from = run.m_from;
  std::uint8_t* const to = run.m_to;
  const std::size_t size = run.m_size;
  std::size_t in = run.m_read;
  std::size_t out = run.m_result.m_length;
  while (size - in >= kHalf) {
    if (size - in >= kBlock) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + in));
      if (_mm256_movemask_epi8(bytes) == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + out), bytes);
        in += kBlock;
        out += kBlock;
        continue;
      }
      if (ConvertLatin1Block(bytes, to, in, out)) continue;
    }
    if (ConvertLatin1Block(from, to, in, out)) continue;
    run.m_read = in;
    run.m_result.m_length = out;
    ConvertCharacters(run, in + kHalf);
    if (run.m_ended) return;
    in = run.m_read;
    out = run.m_result.m_length;
  }
  run.m_read = in;
  run.m_result.m_length = out;
  ConvertCharacters(run, size);
}
#endif

}  // namespace

char32_t PalmLatinToUnicode(std::uint8_t byte) { return kPalmLatin[byte]; }

std::optional<std::uint8_t> UnicodeToPalmLatin(char32_t character) {
  if (character < kPalmLatin.size() && kPalmLatin[character] == character)
    return static_cast<std::uint8_t>(character);
  const auto* const first = kPalmLatin.data() + kDifferentFirst;
  const auto* const end = kPalmLatin.data() + kDifferentEnd;
  const auto* const found = std::find(first, end, character);
  if (found == end) return std::nullopt;
  return static_cast<std::uint8_t>(found - kPalmLatin.data());
}

CUtf8Conversion ConvertUtf8ToPalmLatin(std::span<char> text, bool cutShort) {
  return ConvertUtf8ToPalmLatin(text, text.data(), cutShort);
}

// NOLINTNEXTLINE(readability-non-const-parameter): written through the run
CUtf8Conversion ConvertUtf8ToPalmLatin(std::span<const char> from, char* to, bool cutShort,
                                       CVectors vectors) {
  CConversionRun run{reinterpret_cast<const std::uint8_t*>(from.data()), from.size(),
                     reinterpret_cast<std::uint8_t*>(to), cutShort};
  switch (vectors) {
    case CVectors::kAvx2:
#if PLEXARY_X86_GNU
      ConvertWithAvx2(run);
      return run.m_result;
#else
      break;
#endif
    case CVectors::kSse2:
#if defined(__SSE2__)
      ConvertWithSse2(run);
      return run.m_result;
#else
      break;
#endif
    case CVectors::kNone:
      break;
  }
  ConvertPortably(run);
  return run.m_result;
}

CUtf8Conversion ConvertUtf8ToPalmLatin(std::string& text, bool cutShort) {
  std::string converted = text;
  const CUtf8Conversion result =
      ConvertUtf8ToPalmLatin(std::span<char>(converted.data(), converted.size()), cutShort);
  if (result.m_fault == CConversionFault::kNone) {
    converted.resize(result.m_length);
    text = std::move(converted);
  }
  return result;
}

std::string DescribeConversionFault(const CUtf8Conversion& conversion) {
  if (conversion.m_fault == CConversionFault::kInvalid) return std::string(kInvalidUtf8);
  char number[16];
  std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(conversion.m_character));
  return std::string("Character U+") + number + " cannot be shown on the handheld!";
}

std::string PalmLatinToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, PalmLatinToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

bool IsMultiByteUtf8(std::string_view text, bool cutShort) {
  CUtf8Decoder decoder;
  bool multiByte = false;
  for (const char c : text) {
    const auto step = decoder.Step(static_cast<std::uint8_t>(c));
    if (step == CUtf8Decoder::CStep::kInvalid) return false;
    if (step == CUtf8Decoder::CStep::kCharacter && decoder.WasMultiByte()) multiByte = true;
  }
  if (decoder.InSequence()) return cutShort;
  return multiByte;
}
