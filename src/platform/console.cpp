#include "platform/console.h"

namespace {

constexpr std::string_view kProgram = "plexary";

// A message written on two lines reads as one: the line break and the
// blanks that indent the second line become one space.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  // A piece at a time: a source with many ambiguous words shows hundreds
  // of warnings.
  for (;;) {
    const std::size_t lineFeed = text.find('\n');
    line.append(text.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos) return line;
    std::size_t next = lineFeed + 1;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\n')) ++next;
    line.push_back(' ');
    text.remove_prefix(next);
  }
}

}  // namespace

std::string ConsoleLine(const CDiagnostic& diagnostic) {
  std::string line = diagnostic.m_file
                         ? *diagnostic.m_file + ":" + std::to_string(diagnostic.m_line)
                         : std::string(kProgram);
  line += diagnostic.m_severity == CSeverity::kError ? ": error: " : ": warning: ";
  return line + OneLine(diagnostic.m_text);
}
