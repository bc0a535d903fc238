// The entry point of plexary-generate: the run's source goes to standard
// output (unless -o names a file), its one error line to standard error.
#include <cstdio>
#include <exception>
#include <span>

#include "generate/generate_command.h"
#include "platform/terminal_text.h"

namespace {

// The one error line, however the paths and words in it are made.
void PrintError(std::string_view message) {
  const std::string line = OneTerminalLine(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  try {
    const CGenerateRun run = RunGenerate(arguments);
    if (!run.m_message.empty()) PrintError(run.m_message);
    if (!run.m_output.empty() &&
        (std::fwrite(run.m_output.data(), 1, run.m_output.size(), stdout) != run.m_output.size() ||
         std::fflush(stdout) != 0)) {
      std::fprintf(stderr,
                   "plexary-generate: error: Couldn't write the source to standard output\n");
      return 1;
    }
    return run.m_status;
  } catch (const std::exception& failure) {
    PrintError(std::string("plexary-generate: error: ") + failure.what());
    return 1;
  }
}
