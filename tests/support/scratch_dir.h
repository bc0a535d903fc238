// A private temporary directory that is the working directory while it
// lives, the files in it, and the files of the repository.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const;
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

// A file of the repository, by its path from the project's top.
std::filesystem::path ProjectFile(const std::string& relative);
// The example sources a user can convert (examples/*.txt), sorted; never
// empty, so that a test over them cannot pass on none.
std::vector<std::filesystem::path> ExampleSources();
std::string ReadFileBytes(const std::filesystem::path& path);
