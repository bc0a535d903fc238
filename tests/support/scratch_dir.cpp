/*
 * Gives a test its own directory under the system's temporary one and makes it the working
 * directory until the object is destroyed, when the previous one is restored and the tree deleted.
 * The working directory belongs to the whole process, so objects whose lives overlap must go in
 * reverse order of creation. Names pass between std::string and paths through the two UTF-8
 * helpers, and file contents are handled as raw bytes.
 */
#include "support/scratch_dir.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "support/run_program.h"

namespace fs = std::filesystem;

// Copying each char into a char8_t is what makes fs::path read the name as UTF-8.
fs::path PathFromUtf8(std::string_view name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8Name(const fs::path& path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

// The standard library alone, so that the tests run on Windows as well:
// create_directory reports whether it made the directory, which makes the
// random name ours as surely as mkdtemp would.
CScratchDir::CScratchDir() : m_previous(fs::current_path()) {
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  const fs::path base = fs::temp_directory_path();
  // A name already taken by a directory makes create_directory return false, and the loop draws
  // another number.
  for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
    char name[40];
    // The prefix's 13 characters, 16 hex digits and the terminator take 30 of the 40 bytes.
    std::snprintf(name, sizeof name, "plexary-test-%016llx",
                  static_cast<unsigned long long>(random()));
    if (fs::create_directory(base / name)) m_path = base / name;
  }
  if (m_path.empty()) throw std::runtime_error("cannot make a scratch directory");
  fs::current_path(m_path);
}

CScratchDir::~CScratchDir() {
  std::error_code ignored;
  // Leave first: Windows does not remove a directory that is still a working directory.
  fs::current_path(m_previous, ignored);
  // Undo any permission change a test made, so everything can go.
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
  // A directory is yielded before the iterator descends into it, so the permissions added here
  // come in time for the descent.
  for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(m_path, ignored);
}

fs::path CScratchDir::Write(const std::string& name, std::string_view bytes) const {
  const fs::path path = m_path / PathFromUtf8(name);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed too, so a name in a subdirectory that does not exist
  // ends here.
  if (!out) throw std::runtime_error("cannot write " + Utf8Name(path));
  return path;
}

std::string CScratchDir::Read(const std::string& name) const {
  const fs::path path = m_path / PathFromUtf8(name);
  if (!fs::exists(path)) return "<missing>";
  return ReadFileBytes(path);
}

std::vector<std::string> CScratchDir::List() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(m_path))
    names.push_back(Utf8Name(entry.path().filename()));
  // Directory iteration has no specified order, so tests could not compare the list unsorted.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> CScratchDir::Snapshot() const {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(m_path)) {
    const std::string name = Utf8Name(fs::relative(entry.path(), m_path));
    // Links are not followed: a symbolic link counts as special, not as its target.
    const auto status = entry.symlink_status();
    if (fs::is_directory(status))
      entries[name] = "<directory>";
    else if (fs::is_regular_file(status))
      entries[name] = ReadFileBytes(entry.path());
    else
      entries[name] = "<special>";
  }
  return entries;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // An empty file and one that cannot be opened both give an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

fs::path ProjectFile(const std::string& relative) {
  return fs::path(PLEXARY_SOURCE_DIR) / relative;
}

bool IsSanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

std::vector<fs::path> ExampleSources() {
  std::vector<fs::path> examples;
  for (const auto& entry : fs::directory_iterator(ProjectFile("examples")))
    if (entry.path().extension() == ".txt") examples.push_back(entry.path());
  std::sort(examples.begin(), examples.end());
  if (examples.empty()) throw std::runtime_error("no examples/*.txt found");
  return examples;
}
