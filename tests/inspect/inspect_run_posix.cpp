// The parts of the test helpers that start programs: POSIX only, like
// the tests that use them (*_posix_test.cpp).
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

CProgramResult RunInspectTool(const std::vector<std::string>& arguments) {
  return RunProgram(PLEXARY_INSPECT_BINARY, arguments);
}

// The child's three standard streams all lead to the pseudo-terminal, so error messages arrive in
// m_stdout and m_stderr stays empty.
CProgramResult RunInspectOnTerminal(const std::vector<std::string>& arguments, bool noColor) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) throw std::runtime_error("forkpty failed");
  // The child must never return into the test program: it becomes the tool, or leaves with status
  // 127 if execv fails.
  if (child == 0) {
    if (noColor)
      ::setenv("NO_COLOR", "1", 1);
    else
      ::unsetenv("NO_COLOR");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(PLEXARY_INSPECT_BINARY));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(PLEXARY_INSPECT_BINARY, argv.data());
    ::_exit(127);
  }
  CProgramResult result;
  char chunk[4096];
  // Output is drained before waitpid, since a child blocked on a full terminal buffer would never
  // exit.
  for (;;) {
    const ssize_t got = ::read(terminal, chunk, sizeof chunk);
    if (got <= 0) break;  // EIO once the child has closed its side
    result.m_stdout.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by a signal is reported as a shell does it: signal 11 gives 139.
  result.m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Old .pdb files in the scratch directory are deleted first, so the single one found afterwards is
// the new database, whatever its name. Callers must therefore write back any database they still
// need. A failure is recorded without stopping the test, and an empty string is returned unless
// exactly one file was found.
std::string ConvertSource(const CScratchDir& scratch, const std::string& fileName,
                          std::string_view source, const std::vector<std::string>& options) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(scratch.Path()))
    if (entry.path().extension() == ".pdb") fs::remove(entry.path());
  scratch.Write(fileName, source);
  std::vector<std::string> arguments{fileName};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const CProgramResult run = RunPlexary(arguments);
  EXPECT_EQ(0, run.m_status) << run.m_stdout << run.m_stderr;
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(scratch.Path()))
    if (entry.path().extension() == ".pdb") written.push_back(entry.path());
  EXPECT_EQ(1u, written.size()) << "databases written by plexary";
  return written.size() == 1 ? ReadFileBytes(written[0]) : std::string();
}
