/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and cuts the program name off a command
 * line. Both readers of UTF-8 walk the text with Utf8CharacterAt and let surrogate halves through,
 * so IsUtf8 accepts just the texts that Utf16FromUtf8 reads without a replacement. No state is
 * kept between calls.
 */
#include "platform/wide_text.h"

#include <array>
#include <cstdint>

#include "platform/utf8_decoder.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F; every other byte is the character of its
// own number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string wide;
  // Enough for any input: a character never takes more units than it had bytes.
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t character = 0;
    const std::size_t length = Utf8CharacterAt(text.substr(i), character, CSurrogates::kLetThrough);
    if (length == 0) {
      wide.push_back(kReplacement);
      // Moves on by a single byte, so E2 82 41 gives two replacements and then the A.
      ++i;
      continue;
    }
    if (character < 0x10000) {
      wide.push_back(static_cast<char16_t>(character));
    } else {
      // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten DE00.
      const char32_t above = character - 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 | above >> 10));
      wide.push_back(static_cast<char16_t>(0xDC00 | (above & 0x3FF)));
    }
    i += length;
  }
  return wide;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t character = 0;
    const std::size_t length = Utf8CharacterAt(text.substr(i), character, CSurrogates::kLetThrough);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const char32_t high = unit & 0x3FFu;
      // The increment consumes the low half, which the loop would otherwise write again on its
      // own.
      const char32_t low = text[++i] & 0x3FFu;
      AppendUtf8(utf8, 0x10000 + (high << 10 | low));
    } else {
      AppendUtf8(utf8, unit);
    }
  }
  return utf8;
}

std::string Utf8FromWindows1252(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the table.
    const auto octet = static_cast<std::uint8_t>(c);
    AppendUtf8(utf8,
               octet >= 0x80 && octet < 0xA0 ? kWindows1252High[octet - 0x80] : char32_t{octet});
  }
  return utf8;
}

// As the runtime library finds the line it gives WinMain, where every byte
// from 1 to 32 is a blank.
std::string_view ArgumentsBehindProgramName(std::string_view commandLine) {
  const auto isBlank = [](char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
  };
  std::size_t end = 0;
  if (!commandLine.empty() && commandLine[0] == '"') {
    end = commandLine.find('"', 1);
    // Without a closing quote the whole line is the name; adding 1 to npos would wrap to 0.
    end = end == std::string_view::npos ? commandLine.size() : end + 1;
  } else {
    while (end < commandLine.size() && !isBlank(commandLine[end])) ++end;
  }
  while (end < commandLine.size() && isBlank(commandLine[end])) ++end;
  // A view into commandLine, valid only as long as its characters; empty when no arguments follow.
  return commandLine.substr(end);
}
