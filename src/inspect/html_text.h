// Texts made safe to stand in a web page, shared by the answer key and the
// worksheet.
#pragma once

#include <string>
#include <string_view>

#include "inspect/palm_text.h"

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
