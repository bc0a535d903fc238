// Texts made safe to stand in a web page, shared by the answer key and the
// worksheet.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "inspect/palm_text.h"
#include "inspect/text_output.h"

// Markup-safe form of a desktop (UTF-8) text.
inline std::string Markup(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Markup-safe form of bytes from the file.
inline std::string Escaped(std::string_view bytes) { return Markup(PalmTextToUtf8(bytes)); }

// Escaped() of the one byte `byte`, looked up: a grid's cells and a word's
// letters are many.
inline std::string_view EscapedByte(char byte) {
  static const std::array<std::string, 256> kEscaped = [] {
    std::array<std::string, 256> escaped;
    for (std::size_t b = 0; b < escaped.size(); ++b) {
      const char one = static_cast<char>(static_cast<unsigned char>(b));
      escaped[b] = Escaped(std::string_view(&one, 1));
    }
    return escaped;
  }();
  return kEscaped[static_cast<unsigned char>(byte)];
}

// Writes Escaped() of the `count` bytes letters[0], letters[1], ...: a
// text, or a word read along its placement.
template <typename CLetters>
void WriteEscaped(CTextOutput& out, const CLetters& letters, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out += EscapedByte(letters[i]);
}
inline void WriteEscaped(CTextOutput& out, std::string_view bytes) {
  WriteEscaped(out, bytes, bytes.size());
}
