// Test helpers: a private temporary directory that is the working
// directory while it lives, files in it, the built program run as a user
// would run it, and a console that records what a run shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

// File names in the tests are UTF-8 on every platform, as the program's
// paths are; on Windows a path's string() would be in the ANSI code page.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8Name(const std::filesystem::path& path);

class CScratchDir {
 public:
  CScratchDir();
  ~CScratchDir();
  CScratchDir(const CScratchDir&) = delete;
  CScratchDir& operator=(const CScratchDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // Writes `bytes` to `name` inside the directory and returns its path.
  std::filesystem::path Write(const std::string& name,
                              std::string_view bytes) const;
  // The file's bytes, or "<missing>" when there is no such file.
  std::string Read(const std::string& name) const;
  // The names of the files in the directory, sorted.
  std::vector<std::string> List() const;
  // Everything below the directory, by path relative to it: a file's
  // bytes, "<directory>" for a directory, "<special>" for anything else
  // (a FIFO is never opened).
  std::map<std::string, std::string> Snapshot() const;

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_previous;
};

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
  // pipe nobody reads any more, or into a device that is always full.
  enum class CStdout { kCollected, kBrokenPipe, kFull };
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
CProgramResult RunProgram(const std::string& program,
                          const std::vector<std::string>& arguments,
                          const CRunLimits& limits = {});

// Runs the built plexary.
CProgramResult RunPlexary(const std::vector<std::string>& arguments,
                          const CRunLimits& limits = {});

// Writes `bytes` into the FIFO at `path` once a reader has opened it, then
// calls `beforeEnd` (if any) and closes it, which ends the reader's input.
// Throws when no reader comes within `seconds`. Keep `bytes` within a
// pipe's buffer (64 KiB) if the reader may stop early.
void FeedFifo(const std::filesystem::path& path, std::string_view bytes,
              int seconds, const std::function<void()>& beforeEnd = {});

// What a run would have shown, one entry per box or line: "caption: text"
// for the outcome, the console line for an error or warning. The boxes of
// the errors and warnings are kept apart, as "caption: text".
class CRecordingConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override {
    m_shown.push_back(std::string(caption) + ": " + std::string(text));
  }
  void Report(const CDiagnostic& diagnostic) override {
    m_shown.push_back(ConsoleLine(diagnostic));
    m_boxes.push_back(std::string(diagnostic.m_caption) + ": " + diagnostic.m_boxText);
  }
  std::vector<std::string> m_shown;
  std::vector<std::string> m_boxes;
};

// A file of the repository, by its path from the project's top.
std::filesystem::path ProjectFile(const std::string& relative);
std::string ReadFileBytes(const std::filesystem::path& path);
