// Test helpers: a private temporary directory that is the working
// directory while it lives, files in it, the built program run as a user
// would run it, and a console that records what a run shows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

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

 private:
  std::filesystem::path m_path;
  std::filesystem::path m_previous;
};

struct CProgramResult {
  int m_status = -1;
  std::string m_stdout;
  std::string m_stderr;
};

// Runs `program` with `arguments` in the working directory, with no
// standard input, and collects its output and exit status. POSIX only
// (run_program_posix.cpp): tests that use it go into *_posix_test.cpp.
CProgramResult RunProgram(const std::string& program,
                          const std::vector<std::string>& arguments);

// Runs the built plexary.
CProgramResult RunPlexary(const std::vector<std::string>& arguments);

// What a run would have shown, one "caption: text" entry per box or line.
class CRecordingConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override {
    m_shown.push_back(std::string(caption) + ": " + std::string(text));
  }
  std::vector<std::string> m_shown;
};

// A file of the repository, by its path from the project's top.
std::filesystem::path ProjectFile(const std::string& relative);
std::string ReadFileBytes(const std::filesystem::path& path);
