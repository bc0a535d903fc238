// The built programs run as a user would run them: as a child process,
// under bounds on time, memory and files, its output collected.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct CProgramResult {
  int m_status = -1;
  std::string m_stdout;
  std::string m_stderr;
  // True when the program overran its time and was killed.
  bool m_timedOut = false;
};

// What a run may take and under whom it runs. Every bound is off by default.
struct CRunLimits {
  // Wall-clock seconds before the program is killed; also its CPU limit.
  int m_seconds = 0;
  // Address-space limit in bytes. Ignored in AddressSanitizer builds, whose
  // shadow memory alone reserves terabytes of address space.
  std::uint64_t m_addressSpace = 0;
  // File-size limit in bytes: a write beyond it fails (or raises SIGXFSZ,
  // whose disposition the program inherits unchanged).
  std::optional<std::uint64_t> m_fileSize;
  // Open-file limit, counting the three standard streams.
  std::optional<std::uint64_t> m_openFiles;
  // Run as the unprivileged user "nobody" when the tests run as root, so
  // that permission bits bind as they do for a user. The working directory
  // must then be open to others.
  bool m_unprivileged = false;
  // Where the program's standard output goes: collected as usual, into a
  // pipe nobody reads any more, into a device that is always full, or into
  // the same pipe as its error output (m_stderr then holds both, in the
  // order a terminal would show them).
  enum class CStdout { kCollected, kBrokenPipe, kFull, kWithStderr };
  CStdout m_stdout = CStdout::kCollected;
  // Called once the program runs, with its process ID, before its output
  // is collected, e.g. to feed a FIFO it reads or to signal it. It must not
  // wait for the program's output.
  std::function<void(int processId)> m_whileRunning;
};

// True in builds whose tests run under AddressSanitizer, which run several
// times slower.
bool IsSanitizedBuild();

// Runs `program` with `arguments` in the working directory, with no
// standard input, and collects its output and exit status. POSIX only
// (run_program_posix.cpp): tests that use it go into *_posix_test.cpp.
CProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const CRunLimits& limits = {});

// Runs the built plexary.
CProgramResult RunPlexary(const std::vector<std::string>& arguments, const CRunLimits& limits = {});
