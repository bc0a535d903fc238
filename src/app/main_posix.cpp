// The program's entry point: the arguments become the options of the run,
// and its result becomes the exit status.
#include <csignal>
#include <cstdio>
#include <exception>
#include <span>

#include "app/command_line.h"
#include "app/converter.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // Under a file-size limit (ulimit -f) the kernel would kill the process
  // in the middle of a write, leaving the temporary output file behind.
  // Ignored, the signal becomes a failing write, which is reported and
  // cleaned up like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  // The exit status says whether the database was written; a reader of the
  // console that went away (`plexary ... | head -0`) must not change it.
  std::signal(SIGPIPE, SIG_IGN);
  const std::span<const char* const> arguments(argv + 1,
                                               static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  if (const auto information = InformationRequest(arguments)) {
    std::fwrite(information->data(), 1, information->size(), stdout);
    return 0;
  }
  try {
    CSystemConsole console;
    CConverter converter(console);
    return converter.Run(ParseArguments(arguments));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "plexary: error: %s\n", failure.what());
    return 1;
  }
}
