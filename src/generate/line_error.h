// A fault of the draft (or of what the options give the generator), with
// the draft line it is reported at; on the console it reads as plexary's
// diagnostics do, "DRAFT:N: error: text", one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CLineError {
  std::uint32_t m_line = 0;
  std::string m_text;
};

inline std::string DescribeLineError(const CLineError& error, std::string_view draft) {
  std::string line = std::string(draft) + ":" + std::to_string(error.m_line) + ": error: ";
  // A message of two lines (a format under its fault) is one console line.
  for (const char c : error.m_text) line += c == '\n' ? ' ' : c;
  return line;
}
