/*
 * Records a run's console output in two forms: the text a terminal would show and separate
 * diagnostics. CWebConsole does this while the program reports, and DiagnosticOfLine recovers such
 * diagnostics afterwards from lines already printed.
 */
#include "web_console.h"

#include <charconv>

void CWebConsole::Show(std::string_view caption, std::string_view text) {
  m_outcome.m_stdout.append(caption);
  m_outcome.m_stdout += ": ";
  m_outcome.m_stdout.append(text);
  m_outcome.m_stdout += '\n';
}

void CWebConsole::Report(const CDiagnostic& diagnostic) {
  std::string line;
  AppendConsoleLine(line, diagnostic);
  m_outcome.m_stderr += line;
  m_outcome.m_stderr += '\n';
  // The console line is the text behind the prefix it was given: one line,
  // as the page lists it.
  CDiagnostic prefixOnly = diagnostic;
  // Formatting the diagnostic again without its text measures the prefix: for "zoo.txt:9: error:
  // TEXT" it is 18 characters, so the stored text is "TEXT".
  prefixOnly.m_text.clear();
  std::string prefixLine;
  AppendConsoleLine(prefixLine, prefixOnly);
  const std::size_t prefix = prefixLine.size();
  m_outcome.m_diagnostics.push_back(
      {diagnostic.m_severity, diagnostic.m_file, diagnostic.m_line, line.substr(prefix)});
}

namespace {

constexpr std::string_view kError = ": error: ";
constexpr std::string_view kWarning = ": warning: ";

// The text behind "PREFIX: error: " or "PREFIX: warning: ", when `line`
// starts so.
std::optional<CWebDiagnostic> AfterSeverity(std::string_view line, std::size_t prefix) {
  // The prefix must not exceed the line's length, or substr throws; both callers pass a position
  // within it.
  const std::string_view rest = line.substr(prefix);
  for (const auto& [marker, severity] :
       {std::pair{kError, CSeverity::kError}, std::pair{kWarning, CSeverity::kWarning}}) {
    if (rest.starts_with(marker))
      return CWebDiagnostic{severity, std::nullopt, 0, std::string(rest.substr(marker.size()))};
  }
  return std::nullopt;
}

}  // namespace

// Tries the most specific form first. For "zoo.txt:9: error: TEXT" and file "zoo.txt" the digits
// start at offset 8, parsing stops at 9 and the rest begins with the marker. A missing or
// overflowing number falls through to the forms without a file.
CWebDiagnostic DiagnosticOfLine(std::string_view line, std::string_view file) {
  if (!file.empty() && line.starts_with(file) && line.substr(file.size()).starts_with(':')) {
    const char* const digits = line.data() + file.size() + 1;
    std::uint32_t number = 0;
    const auto [end, fault] = std::from_chars(digits, line.data() + line.size(), number);
    if (fault == std::errc() && end != digits) {
      if (auto found = AfterSeverity(line, static_cast<std::size_t>(end - line.data()))) {
        found->m_file = std::string(file);
        found->m_line = number;
        return *found;
      }
    }
  }
  // In "plexary-generate: error: TEXT" the first colon is at offset 16; later colons are not
  // tried.
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    if (auto found = AfterSeverity(line, colon)) return *found;
  }
  constexpr std::string_view kPlain = "Error: ";
  if (line.starts_with(kPlain))
    return {CSeverity::kError, std::nullopt, 0, std::string(line.substr(kPlain.size()))};
  // An unrecognised line is kept whole as an error, so that it still reaches the page's list.
  return {CSeverity::kError, std::nullopt, 0, std::string(line)};
}
