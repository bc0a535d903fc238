/*
 * Formats a diagnostic as console text, appended to the caller's string so that several can gather
 * in one buffer.
 */
#include "platform/console.h"

#include <charconv>
#include <iterator>

#include "platform/terminal_text.h"

namespace {

constexpr std::string_view kProgram = "plexary";

}  // namespace

void AppendConsoleLine(std::string& line, const CDiagnostic& diagnostic) {
  if (diagnostic.m_file) {
    AppendShownText(line, *diagnostic.m_file);
    line += ':';
    // Room enough that the conversion cannot fail: a 32-bit line number has at most ten digits
    // (4294967295).
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), diagnostic.m_line);
    line.append(digits, written.ptr);
  } else {
    line += kProgram;
  }
  line += diagnostic.m_severity == CSeverity::kError ? ": error: " : ": warning: ";
  AppendOneTerminalLine(line, diagnostic.m_text);
}
