// The entry point of plexary-generate: the run's source goes to standard
// output (unless -o names a file), its warnings and its one error line to
// standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>

#include "generate/generate_command.h"
#include "generate/write_faults.h"
#include "platform/terminal_text.h"

namespace {

// A line made of paths and words from outside, shown as one terminal line.
void PrintLine(std::string_view message) {
  const std::string line = OneTerminalLine(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Writes `run`'s output. A reader that went away (a closed pipe) ends the
// run quietly, as it does for other tools; any other failure is told.
bool Written(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

int WriteOutput(const CGenerateRun& run) {
  errno = 0;
  bool written = Written(run.m_output);
  for (const std::string_view piece : run.m_source.Pieces()) written = written && Written(piece);
  written = written && std::fflush(stdout) == 0;
  if (written) return run.m_status;
  if (errno == EPIPE) return 1;
  const int fault = errno;
  PrintLine("plexary-generate: error: Couldn't write " + run.m_outputName + " to standard output" +
            (fault != 0 ? std::string(": ") + std::strerror(fault) : ""));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  TakeWriteFaultsAsErrors();
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  try {
    const CGenerateRun run = RunGenerate(arguments);
    for (const std::string& message : run.m_messages) PrintLine(message);
    if (run.m_output.empty() && run.m_source.IsEmpty()) return run.m_status;
    return WriteOutput(run);
  } catch (const std::exception& failure) {
    PrintLine(std::string("plexary-generate: error: ") + failure.what());
    return 1;
  }
}
