// The working directory of a fuzzer that runs conversions: made once per
// process, emptied after each input, removed at exit, so that runs never
// see each other's files. libFuzzer itself works with paths relative to
// the directory it was started in (corpus, artifacts), so each run enters
// this one and leaves it again (CInside).
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class CPrivateDirectory {
 public:
  CPrivateDirectory() : m_home(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "plexary-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "\n*** cannot make a working directory\n");
      std::abort();
    }
    m_path = pattern;
  }
  ~CPrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  CPrivateDirectory(const CPrivateDirectory&) = delete;
  CPrivateDirectory& operator=(const CPrivateDirectory&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  const std::filesystem::path& Home() const { return m_home; }
  std::vector<std::string> List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Empty() const {
    for (const auto& name : List()) std::filesystem::remove_all(m_path / name);
  }

 private:
  std::filesystem::path m_home;
  std::filesystem::path m_path;
};

// The private directory as the working directory, for one input.
class CInside {
 public:
  explicit CInside(const CPrivateDirectory& directory) : m_directory(directory) {
    std::filesystem::current_path(directory.Path());
  }
  ~CInside() { std::filesystem::current_path(m_directory.Home()); }
  CInside(const CInside&) = delete;
  CInside& operator=(const CInside&) = delete;

 private:
  const CPrivateDirectory& m_directory;
};
