// The converter's console in the browser build: it writes the lines the
// program prints, byte for byte, and keeps every error and warning as a
// value too (severity, file, line, text), so that a page can list them and
// mark their lines without reading them back out of the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

// One error or warning as a page shows it: the text is the console's, one
// line, without the "FILE:LINE: error: " in front.
struct CWebDiagnostic {
  CSeverity m_severity = CSeverity::kError;
  std::optional<std::string> m_file;
  std::uint32_t m_line = 0;
  std::string m_text;
};

// A database the converter wrote, by the name it gave it: the bytes of
// the name as they stand (an 8-bit title's are no UTF-8).
struct CWebFile {
  std::string m_name;
  std::string m_bytes;
};

// What a run printed and reported.
struct CWebOutcome {
  int m_status = 1;
  std::string m_stdout;
  std::string m_stderr;
  std::vector<CWebDiagnostic> m_diagnostics;
  // The databases of a run that kept them in memory.
  std::vector<CWebFile> m_files;
};

// Writes into `outcome`: Show as the program's stdout line, Report as its
// stderr line, both as CSystemConsole writes them on POSIX.
class CWebConsole final : public CConsole {
 public:
  explicit CWebConsole(CWebOutcome& outcome) : m_outcome(outcome) {}
  void Show(std::string_view caption, std::string_view text) override;
  void Report(const CDiagnostic& diagnostic) override;

 private:
  CWebOutcome& m_outcome;
};

// The diagnostic of a line such as "zoo.txt:9: error: TEXT" that a program
// printed about `file`, or a plain error of `program` ("plexary-generate:
// error: TEXT", "Error: TEXT") without a file.
CWebDiagnostic DiagnosticOfLine(std::string_view line, std::string_view file);
