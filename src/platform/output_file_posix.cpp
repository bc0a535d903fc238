#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"

namespace {

constexpr std::string_view kSeparators = "/";

// The signals that end a run from outside (Ctrl-C, kill, a closed
// terminal), and SIGBUS, which a mapped source that another program cut
// short gives when the database is put together from it. While a temporary
// file exists each of them removes it first and then ends the process as
// it would have.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGBUS};

// The one piece of global state of the program: a signal handler is given
// nothing but the signal, so the name of the file it must remove has to be
// where it can find it. It is written only while these signals are blocked,
// and the handler only reads it and calls unlink, which is safe there.
char g_pendingTemporary[PATH_MAX];
volatile sig_atomic_t g_hasPendingTemporary = 0;

extern "C" void RemovePendingTemporaryAndEnd(int signal) {
  if (g_hasPendingTemporary) ::unlink(g_pendingTemporary);
  // The handler was installed to run once (SA_RESETHAND): raised again, the
  // signal takes its default course as soon as the handler returns, and the
  // parent sees the process end by it.
  ::raise(signal);
}

// Holds the ending signals back while the name above changes.
class CSignalsHeld {
 public:
  CSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kEndingSignals) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &m_previous);
  }
  ~CSignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
  CSignalsHeld(const CSignalsHeld&) = delete;
  CSignalsHeld& operator=(const CSignalsHeld&) = delete;

 private:
  sigset_t m_previous;
};

// The old target's permission bits, owner and group, when there is a
// regular file to replace.
std::optional<struct stat> ExistingTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info;
}

// Gives the file at `fd` the owner, group and permission bits of the file
// it replaces: the owner and group where the process may set them (only
// root may give a file away, a user may pick one of their own groups), the
// permission bits always, past the umask. Returns 0 or the failure's errno.
int KeepOwnership(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
    // Not a failure of the write: the file keeps the process's group, as
    // any new file would.
  }
  return ::fchmod(fd, replaced.st_mode & 0777) == 0 ? 0 : errno;
}

// From the kernel's random bytes: std::random_device first asks the
// processor whether it has a random instruction, and on a virtual machine
// that question is a trip to the host in every run.
std::uint64_t TemporaryNameSeed() {
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
    std::random_device device;
    seed = static_cast<std::uint64_t>(device()) << 32 ^ device();
  }
  return seed ^ static_cast<std::uint64_t>(::getpid());
}

std::string WriteFailure(bool toStandardOutput, const std::string& path, int error) {
  if (toStandardOutput)
    return std::string("Couldn't write to standard output: ") + std::strerror(error);
  return DescribeFileFailure(kWriteFailure, path, std::strerror(error));
}

[[noreturn]] void ThrowWriteFailure(bool toStandardOutput, const std::string& path, int error) {
  if (error == EPIPE) throw CClosedPipe(WriteFailure(toStandardOutput, path, error));
  throw CPlatformError(WriteFailure(toStandardOutput, path, error));
}

COutputTarget TargetOrThrow(const std::string& path) {
  auto target = FindOutputTarget(path);
  if (!target) throw CPlatformError(target.Fault());
  return std::move(*target);
}

}  // namespace

struct COutputFile::CHandle {
  int m_fd = -1;
  // Standard output is the process's, not ours to close.
  bool m_borrowed = false;
  // The file the temporary one replaces, empty for a stream.
  std::string m_replacedPath;
  std::string m_temporaryPath;
  // How the ending signals were handled before this write.
  std::array<struct sigaction, kEndingSignals.size()> m_previousActions{};
  bool m_watching = false;

  // Makes the ending signals remove the temporary file. A signal the
  // process was started to ignore (nohup, a background job) stays ignored.
  void Watch() {
    CSignalsHeld held;
    if (m_temporaryPath.size() >= sizeof g_pendingTemporary) return;
    std::memcpy(g_pendingTemporary, m_temporaryPath.c_str(), m_temporaryPath.size() + 1);
    g_hasPendingTemporary = 1;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      struct sigaction action {};
      action.sa_handler = RemovePendingTemporaryAndEnd;
      action.sa_flags = static_cast<int>(SA_RESETHAND);
      sigemptyset(&action.sa_mask);
      ::sigaction(kEndingSignals[i], nullptr, &m_previousActions[i]);
      if (m_previousActions[i].sa_handler == SIG_IGN) continue;
      ::sigaction(kEndingSignals[i], &action, nullptr);
    }
    m_watching = true;
  }

  void StopWatching() {
    if (!m_watching) return;
    CSignalsHeld held;
    g_hasPendingTemporary = 0;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
      ::sigaction(kEndingSignals[i], &m_previousActions[i], nullptr);
    m_watching = false;
  }

  void RemoveTemporary() {
    {
      CSignalsHeld held;
      ::unlink(m_temporaryPath.c_str());
      m_temporaryPath.clear();
    }
    StopWatching();
  }
};

COutputFile::COutputFile(const std::string& path) : COutputFile(TargetOrThrow(path)) {}

COutputFile::COutputFile(const COutputTarget& target)
    : m_handle(std::make_unique<CHandle>()), m_path(target.m_given) {
  switch (target.m_kind) {
    case COutputKind::kStandardOutput:
      m_handle->m_fd = STDOUT_FILENO;
      m_handle->m_borrowed = true;
      return;
    case COutputKind::kStream:
      OpenStream(target.m_path);
      return;
    case COutputKind::kNewFile:
    case COutputKind::kFile:
      CreateTemporaryBeside(target.m_path);
      return;
  }
}

// A device or a FIFO takes the bytes as they come: there is nothing to
// replace, and a rename would put a regular file in its place.
void COutputFile::OpenStream(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      m_handle->m_fd = fd;
      return;
    }
    if (errno != EINTR) break;
  }
  throw CPlatformError(DescribeFileFailure(kOpenFailure, m_path, std::strerror(errno)));
}

void COutputFile::CreateTemporaryBeside(const std::string& replaced) {
  m_handle->m_replacedPath = replaced;
  std::mt19937_64 random(TemporaryNameSeed());
  const auto existing = ExistingTarget(replaced);
  // A new file gets 0666, which the umask narrows, as any newly created
  // file; a file that replaces another keeps the other's permissions from
  // its first byte on, so a private file is never readable in between.
  const mode_t mode = existing ? (existing->st_mode & 0777) : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryNameBeside(replaced, kSeparators, random());
    int fd = -1;
    {
      // The file and the handler that removes it come into being in one
      // step as far as the signals can tell: a signal that arrives while
      // the file is created waits here, and must find the handler in
      // place when it is let through.
      CSignalsHeld held;
      fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        m_handle->m_temporaryPath = std::move(candidate);
        m_handle->m_fd = fd;
        m_handle->Watch();
      }
    }
    if (fd >= 0) {
      const int error = existing ? KeepOwnership(fd, *existing) : 0;
      if (error == 0) return;
      ::close(fd);
      m_handle->m_fd = -1;
      m_handle->RemoveTemporary();
      throw CPlatformError(DescribeFileFailure(kCreateFailure, m_path, std::strerror(error)));
    }
    if (errno != EEXIST) break;
  }
  throw CPlatformError(DescribeFileFailure(kCreateFailure, m_path, std::strerror(errno)));
}

COutputFile::~COutputFile() {
  if (m_handle->m_fd >= 0 && !m_handle->m_borrowed) ::close(m_handle->m_fd);
  if (!m_handle->m_temporaryPath.empty()) m_handle->RemoveTemporary();
  m_handle->StopWatching();
}

void COutputFile::Write(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(m_handle->m_fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ThrowWriteFailure(m_handle->m_borrowed, m_path, written < 0 ? errno : ENOSPC);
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
    const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
    const ssize_t written = ::writev(m_handle->m_fd, &vectors[next], count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ThrowWriteFailure(m_handle->m_borrowed, m_path, written < 0 ? errno : ENOSPC);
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
  if (m_handle->m_borrowed) return;
  // A failing close (a full disk on some file systems shows only here)
  // counts as a failed write, so the target is never replaced by a short
  // file.
  if (::close(fd) != 0) {
    const int error = errno;
    if (!m_handle->m_temporaryPath.empty()) m_handle->RemoveTemporary();
    throw CPlatformError(WriteFailure(false, m_path, error));
  }
  if (m_handle->m_temporaryPath.empty()) return;
  int error = 0;
  {
    // Renamed and forgotten in one step as far as the signals can tell: a
    // signal in between would remove a name that is the target's by then.
    CSignalsHeld held;
    if (::rename(m_handle->m_temporaryPath.c_str(), m_handle->m_replacedPath.c_str()) != 0) {
      error = errno;
    } else {
      m_handle->m_temporaryPath.clear();
      g_hasPendingTemporary = 0;
    }
  }
  if (error != 0) {
    m_handle->RemoveTemporary();
    throw CPlatformError(DescribeFileFailure(kReplaceFailure, m_path, std::strerror(error)));
  }
  m_handle->StopWatching();
}
