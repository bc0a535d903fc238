// Texts made safe to stand in a web page, shared by the answer key and the
// worksheet.
#pragma once

#include <string>
#include <string_view>

#include "inspect/palm_text.h"

// The start of every page, its marker among the first lines: a later run
// replaces a file that carries it without asking, and any other file only
// with --force.
inline constexpr std::string_view kPageMarker =
    "<meta name=\"generator\" content=\"plexary-inspect\">";
inline constexpr std::string_view kPageStart =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"plexary-inspect\">\n";

// True when `start`, the first bytes of a file, show a page of ours.
inline bool IsPageOfOurs(std::string_view start) {
  return start.find(kPageMarker) != std::string_view::npos;
}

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
