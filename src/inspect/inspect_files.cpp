#include "inspect/inspect_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "inspect/database_decoder.h"
#include "platform/output_file.h"
#include "platform/platform_error.h"

namespace {

struct CFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFileHandle = std::unique_ptr<std::FILE, CFileCloser>;

std::string Failure(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

std::string ReadDatabaseFile(const std::string& path, std::optional<std::uint64_t>& passedAt) {
  errno = 0;
  CFileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) throw CInspectFileError(Failure("Couldn't open", path, errno));
  std::string content;
  char chunk[65536];
  passedAt.reset();
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    content.append(chunk, got);
    const auto largest =
        LargestFileFor({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    if (largest && content.size() > *largest) {
      content.resize(static_cast<std::size_t>(*largest));
      passedAt = *largest;
      return content;
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) throw CInspectFileError(Failure("Couldn't read", path, errno));
  return content;
}

// Through the output file of the programs: a temporary file of its own,
// created exclusively beside the target and renamed over it, so that an
// interrupted run leaves nothing behind and a replaced page keeps its mode.
void WriteOutput(const COutputTarget& target, std::string_view content) {
  try {
    COutputFile file(target);
    file.Write({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    file.Commit();
  } catch (const CClosedPipe&) {
    throw;
  } catch (const CPlatformError& failure) {
    throw CInspectFileError(failure.what());
  }
}
