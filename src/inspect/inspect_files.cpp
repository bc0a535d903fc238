#include "inspect/inspect_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

struct CFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFileHandle = std::unique_ptr<std::FILE, CFileCloser>;

std::string Failure(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  errno = 0;
  CFileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) throw CInspectFileError(Failure("Couldn't open", path, errno));
  std::string content;
  char chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    content.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get()))
    throw CInspectFileError(Failure("Couldn't read", path, errno));
  return content;
}

void ReplaceFile(const std::string& path, std::string_view content) {
  const std::string temporary = path + ".plexary-inspect-partial";
  errno = 0;
  CFileHandle file(std::fopen(temporary.c_str(), "wb"));
  if (!file) throw CInspectFileError(Failure("Couldn't create", temporary, errno));
  const bool written =
      std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
  const int writeError = errno;
  const bool closed = std::fclose(file.release()) == 0;
  const int closeError = errno;
  std::error_code ignored;
  if (!written || !closed) {
    std::filesystem::remove(temporary, ignored);
    throw CInspectFileError(
        Failure("Couldn't write", path, written ? closeError : writeError));
  }
  std::error_code moved;
  std::filesystem::rename(temporary, path, moved);
  if (moved) {
    std::filesystem::remove(temporary, ignored);
    throw CInspectFileError("Couldn't write \"" + path + "\": " + moved.message());
  }
}

bool IsSameFile(const std::string& first, const std::string& second) {
  std::error_code ignored;
  return std::filesystem::equivalent(first, second, ignored);
}
