#include "platform/console.h"

namespace {

constexpr std::string_view kProgram = "plexary";

// A message written on two lines reads as one: the line break and the
// blanks that indent the second line become one space.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      line.push_back(text[i]);
      continue;
    }
    while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n')) ++i;
    line.push_back(' ');
  }
  return line;
}

}  // namespace

std::string ConsoleLine(const CDiagnostic& diagnostic) {
  std::string line = diagnostic.m_file
                         ? *diagnostic.m_file + ":" + std::to_string(diagnostic.m_line)
                         : std::string(kProgram);
  line += diagnostic.m_severity == CSeverity::kError ? ": error: " : ": warning: ";
  return line + OneLine(diagnostic.m_text);
}
