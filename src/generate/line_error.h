// A fault of the draft (or of what the options give the generator), with
// the draft line it is reported at; on the console it reads as plexary's
// diagnostics do, "DRAFT:N: error: text", one line. A warning is reported
// the same way and stops nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CLineError {
  std::uint32_t m_line = 0;
  std::string m_text;
};

inline std::string DescribeAtLine(std::string_view file, std::uint32_t line,
                                  std::string_view severity, std::string_view text) {
  std::string described =
      std::string(file) + ":" + std::to_string(line) + ": " + std::string(severity) + ": ";
  // A message of two lines (a format under its fault) is one console line.
  for (const char c : text) described += c == '\n' ? ' ' : c;
  return described;
}

inline std::string DescribeLineError(const CLineError& error, std::string_view file) {
  return DescribeAtLine(file, error.m_line, "error", error.m_text);
}

inline std::string DescribeLineWarning(const CLineError& warning, std::string_view file) {
  return DescribeAtLine(file, warning.m_line, "warning", warning.m_text);
}
