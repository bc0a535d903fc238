/*
 * Keeps bytes in a temporary file reachable only through its descriptor. The constructor creates
 * it, Append writes behind the bytes counted so far, and ReadAt takes an explicit offset. Neither
 * uses the descriptor's own file position, so reads and writes can alternate without a seek.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform_error.h"
#include "platform/spool_file.h"

struct CSpoolFile::CHandle {
  int m_fd = -1;
};

namespace {

constexpr const char* kSpoolFailure = "Couldn't make a temporary file to read the piped source";

std::string TemporaryDirectory() {
  const char* given = std::getenv("TMPDIR");
  return given != nullptr && *given != '\0' ? given : "/tmp";
}

// A file without a name where the file system allows it; elsewhere one
// whose name goes as soon as it is made.
int CreateNamelessFile(const std::string& directory) {
#ifdef O_TMPFILE
  // O_TMPFILE takes the directory, not a file name. Whatever makes it fail, the named way below is
  // tried, and its errno is the one reported.
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  // mkstemp replaces the X's in place, so the string must be writable, and unlink then gets the
  // real name.
  std::string name = directory + "/plexary-spool-XXXXXX";
  const int named = ::mkstemp(name.data());
  if (named < 0) return -1;
  ::unlink(name.c_str());
  ::fcntl(named, F_SETFD, FD_CLOEXEC);
  return named;
}

[[noreturn]] void Throw(const std::string& directory, int error) {
  throw CPlatformError(
      DescribeFileFailure(kSpoolFailure + std::string(" in"), directory, std::strerror(error)));
}

}  // namespace

CSpoolFile::CSpoolFile() : m_handle(std::make_unique<CHandle>()) {
  const std::string directory = TemporaryDirectory();
  m_handle->m_fd = CreateNamelessFile(directory);
  if (m_handle->m_fd < 0) Throw(directory, errno);
}

CSpoolFile::~CSpoolFile() {
  if (m_handle->m_fd >= 0) ::close(m_handle->m_fd);
}

void CSpoolFile::Append(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::pwrite(m_handle->m_fd, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(m_size + done));
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so it is reported as a full disk instead of being
    // retried forever.
    if (written <= 0) Throw(TemporaryDirectory(), written < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(written);
  }
  // Grows only once everything is written: after a throw the next Append starts at the old end
  // again.
  m_size += bytes.size();
}

std::size_t CSpoolFile::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::pread(m_handle->m_fd, buffer, capacity, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) Throw(TemporaryDirectory(), errno);
  }
}
