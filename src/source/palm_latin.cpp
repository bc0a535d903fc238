#include "source/palm_latin.h"

#include <algorithm>
#include <array>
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

}  // namespace

char32_t PalmLatinToUnicode(std::uint8_t byte) { return kPalmLatin[byte]; }

std::optional<std::uint8_t> UnicodeToPalmLatin(char32_t character) {
  if (character < kPalmLatin.size() && kPalmLatin[character] == character)
    return static_cast<std::uint8_t>(character);
  const auto first = kPalmLatin.begin() + kDifferentFirst;
  const auto end = kPalmLatin.begin() + kDifferentEnd;
  const auto found = std::find(first, end, character);
  if (found == end) return std::nullopt;
  return static_cast<std::uint8_t>(found - kPalmLatin.begin());
}

CUtf8Conversion ConvertUtf8ToPalmLatin(std::span<char> text, bool cutShort) {
  CUtf8Conversion result;
  CUtf8Decoder decoder;
  auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!decoder.InSequence() && bytes[i] < 0x80) {
      // A run of ASCII stands for itself and only moves up behind the
      // letters already converted.
      const std::size_t run = CountLeadingAscii(bytes + i, text.size() - i);
      if (result.m_length != i) std::memmove(bytes + result.m_length, bytes + i, run);
      result.m_length += run;
      i += run - 1;
      continue;
    }
    switch (decoder.Step(bytes[i])) {
      case CUtf8Decoder::CStep::kPending:
        break;
      case CUtf8Decoder::CStep::kInvalid:
        result.m_fault = CConversionFault::kInvalid;
        return result;
      case CUtf8Decoder::CStep::kCharacter: {
        const auto byte = UnicodeToPalmLatin(decoder.Character());
        if (!byte) {
          result.m_fault = CConversionFault::kUnmappable;
          result.m_character = decoder.Character();
          return result;
        }
        // Never ahead of the byte just read, so nothing unread is spoilt.
        text[result.m_length++] = static_cast<char>(*byte);
        break;
      }
    }
  }
  if (decoder.InSequence() && !cutShort) result.m_fault = CConversionFault::kInvalid;
  return result;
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
