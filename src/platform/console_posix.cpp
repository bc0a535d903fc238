#include <cstdio>
#include <string>

#include "platform/console.h"

namespace {

void WriteLine(std::FILE* stream, std::string line) {
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

void CSystemConsole::Show(std::string_view caption, std::string_view text) {
  // Success is the program's result and goes to stdout; errors and warnings
  // go to stderr so that they stay visible when stdout is redirected.
  WriteLine(stdout, std::string(caption) + ": " + std::string(text));
}

void CSystemConsole::Report(const CDiagnostic& diagnostic) {
  WriteLine(stderr, ConsoleLine(diagnostic));
}

std::string_view ConvertEachInTurn() {
  return "Convert each in turn: for f in *.txt; do plexary \"$f\"; done";
}
