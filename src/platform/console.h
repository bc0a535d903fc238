// Where the run's outcome, errors and warnings go. On Windows each is one
// message box with a caption; elsewhere it is one console line, in the form
// compilers use so that editors can jump to it:
//   FILE:LINE: error: TEXT      (a fault of the source)
//   plexary: warning: TEXT      (about the command line or the machine)
// The converter talks only to this interface, so tests can record what a
// run would show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The captions the converter shows its texts under.
inline constexpr std::string_view kCaptionSuccess = "Plexary";
inline constexpr std::string_view kCaptionError = "Error";
inline constexpr std::string_view kCaptionRepeat = "Repeating word ignored";
inline constexpr std::string_view kCaptionWarning = "Warning";

enum class CSeverity { kError, kWarning };

// One error or warning of a run.
struct CDiagnostic {
  CSeverity m_severity = CSeverity::kError;
  // The source as the command line names it, and the line in it; no file
  // for what concerns the command line or the machine.
  std::optional<std::string> m_file;
  std::uint32_t m_line = 0;
  // The message, which may run over two lines ("\n") as a box shows it.
  std::string m_text;
  // The box: its caption and what it shows.
  std::string_view m_caption = kCaptionError;
  std::string m_boxText;
};

// Appends the console line of `diagnostic`, without a line end, to `line`:
// always one line, a line break of the message and the blanks after it
// becoming one space, and no control byte of the file name or the message
// left raw (platform/terminal_text.h).
void AppendConsoleLine(std::string& line, const CDiagnostic& diagnostic);

// The words that tell how to convert several sources, one run each, in the
// terms of the platform's command shell.
std::string_view ConvertEachInTurn();

class CConsole {
 public:
  virtual ~CConsole() = default;
  // Shows text under caption and returns once the user has seen it: the
  // outcome of a successful run, or the usage.
  virtual void Show(std::string_view caption, std::string_view text) = 0;
  // Shows an error or warning: a box returns once the user has seen it; a
  // console line is written at the latest with the next Show() or when the
  // console goes away.
  virtual void Report(const CDiagnostic& diagnostic) = 0;
};

// The console of the platform the program runs on.
//
// On a console, a source with thousands of warnings would cost a write a
// line, which took an eighth of such a run. The lines are therefore written
// in blocks: every one of them before anything goes to stdout (so that the
// two streams keep their order where they meet) and before the object goes
// away, which the entry point makes happen before it exits or reports a
// failure. A box on Windows is shown at once.
class CSystemConsole final : public CConsole {
 public:
  CSystemConsole() = default;
  CSystemConsole(const CSystemConsole&) = delete;
  CSystemConsole& operator=(const CSystemConsole&) = delete;
  ~CSystemConsole() override;
  void Show(std::string_view caption, std::string_view text) override;
  void Report(const CDiagnostic& diagnostic) override;

 private:
  // Writes the lines not yet written.
  void Flush() noexcept;
  std::string m_pending;
};
