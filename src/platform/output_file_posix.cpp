#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/output_file.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"

struct COutputFile::CHandle {
  int m_fd = -1;
  std::string m_temporaryPath;

  void RemoveTemporary() {
    ::unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
  }
};

namespace {

constexpr std::string_view kSeparators = "/";

}  // namespace

COutputFile::COutputFile(std::string path)
    : m_handle(std::make_unique<CHandle>()), m_path(std::move(path)) {
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                         static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryNameBeside(m_path, kSeparators, random());
    // 0666 lets the umask decide, as for any newly created file.
    const int fd = ::open(candidate.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      m_handle->m_fd = fd;
      m_handle->m_temporaryPath = std::move(candidate);
      return;
    }
    if (errno != EEXIST) break;
  }
  throw CPlatformError(
      DescribeFileFailure(kCreateFailure, m_path, std::strerror(errno)));
}

COutputFile::~COutputFile() {
  if (m_handle->m_fd >= 0) ::close(m_handle->m_fd);
  if (!m_handle->m_temporaryPath.empty())
    ::unlink(m_handle->m_temporaryPath.c_str());
}

void COutputFile::Write(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(m_handle->m_fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : ENOSPC;
      throw CPlatformError(
          DescribeFileFailure(kWriteFailure, m_path, std::strerror(error)));
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

void COutputFile::Write(std::span<const std::span<const std::uint8_t>> pieces) {
  std::vector<iovec> vectors;
  vectors.reserve(pieces.size());
  for (const auto piece : pieces) {
    if (piece.empty()) continue;
    vectors.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
  }
  std::size_t next = 0;
  while (next < vectors.size()) {
    const int count = static_cast<int>(
        std::min<std::size_t>(vectors.size() - next, IOV_MAX));
    const ssize_t written = ::writev(m_handle->m_fd, &vectors[next], count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : ENOSPC;
      throw CPlatformError(
          DescribeFileFailure(kWriteFailure, m_path, std::strerror(error)));
    }
    // A short write ends inside some piece: go on from there.
    auto left = static_cast<std::size_t>(written);
    while (next < vectors.size() && left >= vectors[next].iov_len) {
      left -= vectors[next].iov_len;
      ++next;
    }
    if (left > 0) {
      vectors[next].iov_base = static_cast<std::uint8_t*>(vectors[next].iov_base) + left;
      vectors[next].iov_len -= left;
    }
  }
}

void COutputFile::Commit() {
  const int fd = m_handle->m_fd;
  m_handle->m_fd = -1;
  // A failing close (a full disk on some file systems shows only here)
  // counts as a failed write, so the target is never replaced by a short
  // file.
  if (::close(fd) != 0) {
    const int error = errno;
    m_handle->RemoveTemporary();
    throw CPlatformError(
        DescribeFileFailure(kWriteFailure, m_path, std::strerror(error)));
  }
  if (::rename(m_handle->m_temporaryPath.c_str(), m_path.c_str()) != 0) {
    const int error = errno;
    m_handle->RemoveTemporary();
    throw CPlatformError(
        DescribeFileFailure(kReplaceFailure, m_path, std::strerror(error)));
  }
  m_handle->m_temporaryPath.clear();
}
