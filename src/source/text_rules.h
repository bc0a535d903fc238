// How the converter classifies the bytes of a source line, and the small
// text operations every section uses.
//
// Bytes 0x80-0xFF are letters of the handheld's 8-bit character set, so
// they count as visible: a line ending in "é" keeps it, and "éclair" is not
// trimmed to "clair".
//   control byte        0x01-0x1F
//   blank               0x01-0x20 (the control bytes and the space)
//   visible character   0x21-0xFF
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline bool IsControlByte(char c) {
  const auto octet = static_cast<unsigned char>(c);
  return octet >= 0x01 && octet <= 0x1F;
}

inline bool IsBlank(char c) {
  const auto octet = static_cast<unsigned char>(c);
  return octet >= 0x01 && octet <= 0x20;
}

inline bool IsVisible(char c) { return static_cast<unsigned char>(c) > 0x20; }

// Appends `number` in decimal, as std::to_string would give it, without a
// string of its own: messages are built by the hundred.
template <typename CNumber>
void AppendDecimal(std::string& text, CNumber number) {
  static_assert(std::is_integral_v<CNumber>);
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  text.append(digits, written.ptr);
}

// What a line is, as its first visible byte tells: blank so far (none
// yet), a comment (';' first) or significant. A line read in pieces is
// told piece by piece, until its first visible byte has come.
enum class CLineKind { kBlank, kComment, kSignificant };

// The kind of a line that was `sofar` before its next bytes `piece`; while
// it was blank, `visibleAt` (if given) takes where in `piece` its first
// visible byte lies.
inline CLineKind KindAfter(CLineKind sofar, std::string_view piece,
                           std::size_t* visibleAt = nullptr) {
  if (sofar != CLineKind::kBlank) return sofar;
  std::size_t first = 0;
  while (first < piece.size() && !IsVisible(piece[first])) ++first;
  if (first == piece.size()) return CLineKind::kBlank;
  if (visibleAt != nullptr) *visibleAt = first;
  return piece[first] == ';' ? CLineKind::kComment : CLineKind::kSignificant;
}

// True when `text` has no visible character or its first one is ';': a
// line that the sections never see, though it counts for line numbers.
inline bool IsBlankOrComment(std::string_view text) {
  return KindAfter(CLineKind::kBlank, text) != CLineKind::kSignificant;
}

namespace text_rules_detail {

// The position of the first byte of `text` that is `wanted` (or `other`,
// when kEither), or text.size() when there is none. Inline, sixteen bytes
// a step where the machine has SSE2 and eight otherwise: what is sought
// mostly lies a few bytes in, where calling memchr costs more than the
// search.
template <bool kEither>
inline std::size_t FindFirst(std::string_view text, char wanted, char other) {
  std::size_t at = 0;
#if defined(__SSE2__)
  {
    const __m128i first = _mm_set1_epi8(wanted);
    const __m128i second = _mm_set1_epi8(other);
    for (; text.size() - at >= sizeof(__m128i); at += sizeof(__m128i)) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      __m128i equal = _mm_cmpeq_epi8(bytes, first);
      if constexpr (kEither) equal = _mm_or_si128(equal, _mm_cmpeq_epi8(bytes, second));
      if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(equal)); found != 0)
        return at + static_cast<std::size_t>(std::countr_zero(found));
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    // A byte equal to the pattern's becomes zero, and the lowest zero byte
    // sets the lowest high bit here (those above it may be false).
    const auto zeroes = [](std::uint64_t differs) {
      return (differs - kOnes) & ~differs & kHighBits;
    };
    const std::uint64_t first = kOnes * static_cast<unsigned char>(wanted);
    const std::uint64_t second = kOnes * static_cast<unsigned char>(other);
    for (; text.size() - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      // A false bit lies above a true one of its own pattern, so the
      // lowest bit of both is still the first match.
      std::uint64_t found = zeroes(word ^ first);
      if constexpr (kEither) found |= zeroes(word ^ second);
      if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  while (at < text.size() && text[at] != wanted && (!kEither || text[at] != other)) ++at;
  return at;
}

}  // namespace text_rules_detail

// The position of the first byte of `text` that is `wanted` or `other`,
// or text.size() when there is none.
inline std::size_t FindEitherByte(std::string_view text, char wanted, char other) {
  return text_rules_detail::FindFirst<true>(text, wanted, other);
}

// The position of the first `wanted` in `text`, or text.size() when there
// is none.
inline std::size_t FindByte(std::string_view text, char wanted) {
  return text_rules_detail::FindFirst<false>(text, wanted, wanted);
}

// The position of the last `wanted` in `text`, or text.size() when there
// is none. Byte by byte: it is asked of the ends of long texts, where what
// is sought lies a line at most from the end.
inline std::size_t FindLastByte(std::string_view text, char wanted) {
  for (std::size_t at = text.size(); at > 0; --at)
    if (text[at - 1] == wanted) return at - 1;
  return text.size();
}

// FindByte for many texts in turn, such as the lines of a section, most
// of which hold the byte in their first sixteen: the byte is spread over
// a vector once, and those sixteen are looked at without the loop.
class CByteSearch {
 public:
  explicit CByteSearch(char wanted)
      : m_wanted(wanted)
#if defined(__SSE2__)
        ,
        m_pattern(_mm_set1_epi8(wanted))
#endif
  {
  }

  std::size_t In(std::string_view text) const {
#if defined(__SSE2__)
    if (text.size() >= sizeof(__m128i)) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
      if (const auto found =
              static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, m_pattern)));
          found != 0)
        return static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    return FindByte(text, m_wanted);
  }

 private:
  char m_wanted;
#if defined(__SSE2__)
  __m128i m_pattern;
#endif
};

// `text` without its trailing blanks.
inline std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// `text` without its leading blanks.
inline std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// `text` with each control byte (0x01-0x1F, 0x7F) written as "\x1B" and so
// on, for a message that quotes the source: a terminal must not take an
// escape sequence of the source for its own.
std::string ShowControlBytes(std::string_view text);

// `text` without its trailing control bytes (trailing spaces stay).
inline std::string_view CutTrailingControl(std::string_view text) {
  while (!text.empty() && IsControlByte(text.back())) text.remove_suffix(1);
  return text;
}

// The first double-quoted string of `text`, after its leading blanks, as
// it lies in `text`, whole however long; none when the first byte after
// the blanks is no double quote or the closing quote is missing.
inline std::optional<std::string_view> QuotedArgument(std::string_view text) {
  const std::string_view from = TrimLeft(text);
  if (from.empty() || from.front() != '"') return std::nullopt;
  const std::string_view inside = from.substr(1);
  const std::size_t close = FindByte(inside, '"');
  if (close == inside.size()) return std::nullopt;
  return inside.substr(0, close);
}

// The first double-quoted string of `text`, after its leading blanks. On
// success `destination` holds at most `capacity` - 1 bytes of it (a longer
// argument is cut, never refused) and the result is the position just
// behind the closing quote. Returns none, leaving `destination` as it was,
// when the first byte after the blanks is no double quote or the closing
// quote is missing.
std::optional<std::size_t> ParseQuotedArgument(std::string_view text, std::string& destination,
                                               std::size_t capacity);
