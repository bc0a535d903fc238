// plexary-inspect's entry point: where the output goes decides the colour,
// and a failure of the machine becomes one "Error:" line and status 1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>

#include "inspect/inspect_command.h"
#include "inspect/inspect_files.h"
#include "platform/platform_error.h"
#include "platform/terminal.h"
#include "platform/terminal_text.h"

namespace {

// The one error line, however the paths and texts in it are made.
void PrintError(std::string_view message) {
  if (message.ends_with('\n')) message.remove_suffix(1);
  const std::string line = OneTerminalLine(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  ReportClosedPipesAsErrors();
#ifdef SIGXFSZ
  // Under a file-size limit (ulimit -f) the kernel would end the process in
  // the middle of a page's write, leaving its temporary file behind.
  // Ignored, the signal becomes a failing write, reported and cleaned up
  // like any other.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    const bool colour = StandardOutputTakesColour() && std::getenv("NO_COLOR") == nullptr;
    CStandardOutput standardOutput;
    const CInspectOutcome outcome = RunInspect(arguments, colour, standardOutput);
    if (!outcome.m_stderr.empty()) PrintError(outcome.m_stderr);
    return outcome.m_status;
  } catch (const CClosedPipe&) {
    // A reader that went away (`| head`) ends the run quietly.
    return 1;
  } catch (const std::exception& failure) {
    PrintError(std::string("plexary-inspect: error: ") + failure.what());
    return 1;
  }
}
