// Palm Latin, the 8-bit character set the handheld shows every text in, and
// the way from and to UTF-8, in which most sources and terminals are
// written today. A text converted to Palm Latin never grows: every
// character it can hold takes at least one byte of UTF-8, so conversion
// works in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/processor.h"

// The character the handheld shows for `byte`.
char32_t PalmLatinToUnicode(std::uint8_t byte);

// The byte that shows `character` on the handheld, or none when Palm
// Latin has no such character.
std::optional<std::uint8_t> UnicodeToPalmLatin(char32_t character);

enum class CConversionFault { kNone, kUnmappable, kInvalid };

struct CUtf8Conversion {
  // Bytes of Palm Latin at the front of the converted text.
  std::size_t m_length = 0;
  CConversionFault m_fault = CConversionFault::kNone;
  // For kUnmappable, the character Palm Latin cannot hold.
  char32_t m_character = 0;
};

// Converts the UTF-8 in `text` to Palm Latin in place: the result is the
// first m_length bytes of `text`. Stops at the first character that Palm
// Latin cannot hold or the first byte that is not UTF-8 and says which;
// `text` is then partly converted. When `cutShort` is set, `text` is the
// front of a longer text, so a sequence that breaks off at its very end is
// dropped rather than called invalid.
CUtf8Conversion ConvertUtf8ToPalmLatin(std::span<char> text, bool cutShort = false);

// The same from `from` to `to`, which has room for from.size() bytes and
// may be from.data() itself, with `vectors` (which the processor must
// have: ProcessorHas): ASCII runs are copied 16 or 32 bytes a step, and
// with AVX2 blocks of Latin-1 letters 16 bytes a step too; the other
// characters one by one. The result is the first m_length bytes of `to`;
// those behind them may have been written.
CUtf8Conversion ConvertUtf8ToPalmLatin(std::span<const char> from, char* to, bool cutShort = false,
                                       CVectors vectors = WidestVectors());

// The same for a string, which is cut to the converted length on success
// and left as it was on a fault.
CUtf8Conversion ConvertUtf8ToPalmLatin(std::string& text, bool cutShort = false);

// The message for a failed conversion: "Character U+XXXX cannot be shown
// on the handheld!" or "Line is not valid UTF-8!".
std::string DescribeConversionFault(const CUtf8Conversion& conversion);

// `text`, read as Palm Latin, in UTF-8.
std::string PalmLatinToUtf8(std::string_view text);

// True when `text` is valid UTF-8 and holds at least one character of more
// than one byte: only then does converting it change anything. With
// `cutShort`, as for the conversion, a sequence that breaks off at the very
// end is no fault and counts as a character of more than one byte.
bool IsMultiByteUtf8(std::string_view text, bool cutShort = false);
