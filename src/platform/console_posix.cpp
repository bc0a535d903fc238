#include <cstdio>
#include <string>

#include "platform/console.h"

namespace {

// A block of lines a write, well under a pipe's 64 KiB, so that a reader
// sees the first warnings while a long run goes on.
constexpr std::size_t kPendingBlock = std::size_t{16} * 1024;

void WriteLine(std::FILE* stream, std::string line) {
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

CSystemConsole::~CSystemConsole() { Flush(); }

void CSystemConsole::Flush() noexcept {
  if (m_pending.empty()) return;
  // A console that cannot take the lines (closed, full) has no one left to
  // tell; the exit status still says how the run went.
  std::fwrite(m_pending.data(), 1, m_pending.size(), stderr);
  std::fflush(stderr);
  m_pending.clear();
}

void CSystemConsole::Show(std::string_view caption, std::string_view text) {
  // Success is the program's result and goes to stdout; errors and warnings
  // go to stderr so that they stay visible when stdout is redirected.
  Flush();
  WriteLine(stdout, std::string(caption) + ": " + std::string(text));
}

void CSystemConsole::Report(const CDiagnostic& diagnostic) {
  AppendConsoleLine(m_pending, diagnostic);
  m_pending.push_back('\n');
  if (m_pending.size() >= kPendingBlock) Flush();
}

std::string_view ConvertEachInTurn() {
  return "Convert each in turn: for f in *.txt; do plexary \"$f\"; done";
}
