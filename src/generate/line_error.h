// A fault of the draft (or of what the options give the generator), with
// the draft line it is reported at; "Error in line N: text" on the console.
#pragma once

#include <cstdint>
#include <string>

struct CLineError {
  std::uint32_t m_line = 0;
  std::string m_text;
};

inline std::string DescribeLineError(const CLineError& error) {
  return "Error in line " + std::to_string(error.m_line) + ": " + error.m_text;
}
