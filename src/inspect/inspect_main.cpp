// plexary-inspect's entry point: where the output goes decides the colour,
// and a failure of the machine becomes one "Error:" line and status 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>

#include "inspect/inspect_command.h"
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

// What goes to standard output: the report, or a page given as "-". A
// reader that went away (`| head`) ends the run quietly; any other failure
// is told.
bool PutOnStandardOutput(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return true;
  const int error = errno;
  if (error != EPIPE)
    PrintError(std::string("plexary-inspect: error: Couldn't write to standard output: ") +
               std::strerror(error != 0 ? error : EIO));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  ReportClosedPipesAsErrors();
  try {
    const bool colour = StandardOutputTakesColour() && std::getenv("NO_COLOR") == nullptr;
    const CInspectOutcome outcome = RunInspect(arguments, colour);
    const bool printed = PutOnStandardOutput(outcome.m_stdout);
    if (!outcome.m_stderr.empty()) PrintError(outcome.m_stderr);
    return printed ? outcome.m_status : 1;
  } catch (const CClosedPipe&) {
    return 1;
  } catch (const std::exception& failure) {
    PrintError(std::string("plexary-inspect: error: ") + failure.what());
    return 1;
  }
}
