// The case of Palm Latin letters as the Unicode Character Database gives
// it (the simple upper- and lower-case mappings of UnicodeData.txt), for
// the characters Palm Latin holds: the letters of Basic Latin and Latin-1,
// the few of Latin Extended-A (S and OE and Y with diaeresis), f with hook
// and the micro sign. Tests hold the converter's case table to these facts
// rather than to a copy of it.
#pragma once

#include <cstdint>

#include "source/palm_latin.h"

inline char32_t UnicodeUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // not the division sign
  if (c == 0xFF) return 0x178;                               // y diaeresis
  if (c == 0xB5) return 0x39C;                               // micro sign: Greek capital mu
  if (c == 0x153) return 0x152;                              // oe
  if (c == 0x161) return 0x160;                              // s caron
  if (c == 0x17E) return 0x17D;                              // z caron
  if (c == 0x192) return 0x191;                              // f with hook
  return c;                                                  // sharp s has no simple upper case
}

inline char32_t UnicodeLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // not the multiplication sign
  if (c == 0x178) return 0xFF;
  if (c == 0x152) return 0x153;
  if (c == 0x160) return 0x161;
  if (c == 0x17D) return 0x17E;
  return c;
}

// The Palm Latin byte whose character is the other case of `octet`'s, when
// the handheld can show it; else `octet`. Mode 1 lower, 2 upper, as -wl
// and -wu.
inline char CaseByUnicode(char c, int mode) {
  const auto octet = static_cast<std::uint8_t>(c);
  if (mode != 1 && mode != 2) return c;
  const char32_t character = PalmLatinToUnicode(octet);
  const char32_t other = mode == 1 ? UnicodeLower(character) : UnicodeUpper(character);
  const auto partner = UnicodeToPalmLatin(other);
  return static_cast<char>(partner ? *partner : octet);
}
