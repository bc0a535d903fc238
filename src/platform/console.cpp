#include "platform/console.h"

#include <charconv>
#include <iterator>

namespace {

constexpr std::string_view kProgram = "plexary";

// A message written on two lines reads as one: the line break and the
// blanks that indent the second line become one space.
void AppendOneLine(std::string& line, std::string_view text) {
  // A piece at a time: a source with many ambiguous words shows hundreds
  // of warnings.
  for (;;) {
    const std::size_t lineFeed = text.find('\n');
    line.append(text.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos) return;
    std::size_t next = lineFeed + 1;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\n')) ++next;
    line.push_back(' ');
    text.remove_prefix(next);
  }
}

}  // namespace

void AppendConsoleLine(std::string& line, const CDiagnostic& diagnostic) {
  if (diagnostic.m_file) {
    line += *diagnostic.m_file;
    line += ':';
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), diagnostic.m_line);
    line.append(digits, written.ptr);
  } else {
    line += kProgram;
  }
  line += diagnostic.m_severity == CSeverity::kError ? ": error: " : ": warning: ";
  AppendOneLine(line, diagnostic.m_text);
}

std::string ConsoleLine(const CDiagnostic& diagnostic) {
  std::string line;
  AppendConsoleLine(line, diagnostic);
  return line;
}
