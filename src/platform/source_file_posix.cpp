#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/platform_error.h"
#include "platform/source_file.h"

struct CSourceFile::CHandle {
  int m_fd = -1;
  void* m_mapping = nullptr;
  std::size_t m_mappedSize = 0;
};

namespace {

CFileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<CFileIdentity> IdentifyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

CPathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return CPathKind::kNothing;
  return S_ISDIR(info.st_mode) ? CPathKind::kDirectory : CPathKind::kFile;
}

CSourceFile::CSourceFile() : m_handle(std::make_unique<CHandle>()) {}

CSourceFile::~CSourceFile() { Close(); }

bool CSourceFile::Open(const std::string& path) {
  Close();
  m_openFailure.clear();
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    m_openFailure = std::strerror(errno);
    return false;
  }
  struct stat info {};
  // A directory opens fine on POSIX but is no source; refuse it here so the
  // user hears "Couldn't find the source file!" instead of a read error.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    m_openFailure = std::strerror(EISDIR);
    ::close(fd);
    return false;
  }
#if defined(F_SETPIPE_SZ)
  // A pipe holds 64 KiB unless asked for more. With more, whatever writes
  // into it runs ahead of the reading instead of waiting for it every
  // 64 KiB, a wake-up each side. Advice only: the system may keep it
  // smaller.
  constexpr int kPipeBytes = 1 << 20;
  if (S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
#endif
  m_handle->m_fd = fd;
  m_path = path;
  return true;
}

bool CSourceFile::IsOpen() const { return m_handle->m_fd >= 0; }

void CSourceFile::Close() {
  if (m_handle->m_mapping != nullptr) {
    ::munmap(m_handle->m_mapping, m_handle->m_mappedSize);
    m_handle->m_mapping = nullptr;
    m_handle->m_mappedSize = 0;
  }
  if (m_handle->m_fd >= 0) {
    ::close(m_handle->m_fd);
    m_handle->m_fd = -1;
  }
}

std::optional<CFileIdentity> CSourceFile::Identity() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(m_handle->m_fd, &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

bool CSourceFile::IsRegularFile() const {
  struct stat info {};
  return IsOpen() && ::fstat(m_handle->m_fd, &info) == 0 && S_ISREG(info.st_mode);
}

std::size_t CSourceFile::Read(std::uint8_t* buffer, std::size_t capacity) {
  if (!IsOpen()) return 0;
  for (;;) {
    const ssize_t got = ::read(m_handle->m_fd, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    throw CPlatformError(
        DescribeFileFailure("Couldn't read the source file", m_path, std::strerror(errno)));
  }
}

bool CSourceFile::SeekTo(std::uint64_t offset) {
  struct stat info {};
  if (!IsOpen() || ::fstat(m_handle->m_fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto position = static_cast<off_t>(offset);
  if (::lseek(m_handle->m_fd, position, SEEK_SET) == position) return true;
  throw CPlatformError(
      DescribeFileFailure("Couldn't read the source file", m_path, std::strerror(errno)));
}

std::optional<std::span<const std::uint8_t>> CSourceFile::Mapped() {
  if (m_handle->m_mapping != nullptr)
    return std::span(static_cast<const std::uint8_t*>(m_handle->m_mapping), m_handle->m_mappedSize);
  struct stat info {};
  if (!IsOpen() || ::fstat(m_handle->m_fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size <= 0 || static_cast<std::uint64_t>(info.st_size) > SIZE_MAX)
    return std::nullopt;
  const auto size = static_cast<std::size_t>(info.st_size);
  // Read-only, so that no page is ever copied. Not populated at once: the
  // system then takes the pages one by one, where a first read's fault
  // maps the cached pages around it in one go, and the source is read
  // front to back; populating took 1 to 4 % more time.
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, m_handle->m_fd, 0);
  // A file system that cannot map is read as a stream.
  if (mapping == MAP_FAILED) return std::nullopt;
  m_handle->m_mapping = mapping;
  m_handle->m_mappedSize = size;
  return std::span(static_cast<const std::uint8_t*>(mapping), size);
}
