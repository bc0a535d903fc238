/*
 * Converts between UTF-8, UTF-16 and Windows-1252, and cuts the program name off a command line.
 * DecodeAt reads one character and alone decides what whole UTF-8 is, so Utf16FromUtf8 and IsUtf8
 * agree on every byte. AppendUtf8 is its counterpart, which both conversions into UTF-8 write
 * through. Malformed text raises no error: bad bytes turn into a replacement character and lone
 * surrogates pass through. No state is kept between calls.
 */
#include "platform/wide_text.h"

#include <array>
#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F; every other byte is the character of its
// own number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::uint8_t ByteAt(std::string_view text, std::size_t i) {
  // A char may be signed; without the cast a byte such as 0xE2 would be negative and miss the
  // range tests in DecodeAt.
  return static_cast<std::uint8_t>(text[i]);
}

bool IsContinuation(std::uint8_t octet) { return (octet & 0xC0) == 0x80; }

// The character that starts at text[i] and its length in bytes, or a
// length of 0 when no whole character starts there. Surrogate numbers are
// let through (see Utf8FromUtf16); overlong forms and numbers beyond
// U+10FFFF are not.
struct CDecoded {
  char32_t m_character = 0;
  std::size_t m_length = 0;
};

CDecoded DecodeAt(std::string_view text, std::size_t i) {
  const std::uint8_t lead = ByteAt(text, i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t character;
  char32_t smallest;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only numbers that are too
  // large, so these fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, character = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, character = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, character = lead & 0x07u, smallest = 0x10000;
  } else {
    return {};
  }
  // Both callers keep i below text.size(), so the subtraction can't wrap.
  if (text.size() - i < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const std::uint8_t next = ByteAt(text, i + k);
    if (!IsContinuation(next)) return {};
    // The bytes E2 82 AC go from 0x2 to 0x82 to 0x20AC, the euro sign.
    character = character << 6 | (next & 0x3Fu);
  }
  // Catches what the lead alone can't: E0 80 80 comes to 0, below 0x800, and F4 90 80 80 to
  // 0x110000.
  if (character < smallest || character > 0x10FFFF) return {};
  return {character, length};
}

void AppendUtf8(std::string& out, char32_t character) {
  const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | character >> 6);
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | character >> 12);
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | character >> 18);
    put(0x80 | (character >> 12 & 0x3F));
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string wide;
  // Enough for the whole result: one to three bytes make one unit, four make two, and a bad byte
  // makes one.
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const CDecoded decoded = DecodeAt(text, i);
    if (decoded.m_length == 0) {
      wide.push_back(kReplacement);
      // One byte only, so that a good character right after a broken one survives: E2 82 41 gives
      // two U+FFFD and then A.
      ++i;
      continue;
    }
    const char32_t character = decoded.m_character;
    if (character < 0x10000) {
      wide.push_back(static_cast<char16_t>(character));
    } else {
      const char32_t above = character - 0x10000;
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      wide.push_back(static_cast<char16_t>(0xD800 | above >> 10));
      wide.push_back(static_cast<char16_t>(0xDC00 | (above & 0x3FF)));
    }
    i += decoded.m_length;
  }
  return wide;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DecodeAt(text, i).m_length;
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
    // Without a closing quote the whole line is the name, and no arguments remain.
    end = end == std::string_view::npos ? commandLine.size() : end + 1;
  } else {
    while (end < commandLine.size() && !isBlank(commandLine[end])) ++end;
  }
  while (end < commandLine.size() && isBlank(commandLine[end])) ++end;
  return commandLine.substr(end);
}
