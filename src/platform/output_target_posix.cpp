#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/output_target.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"

namespace {

CFileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The refusal of a target that no write may go to, and why.
CFault Refusal(const std::string& path, const std::string& reason) {
  return {DescribeFileFailure(kWriteFailure, path, reason)};
}

CFault GiveAFile(const std::string& path, std::string_view what) {
  return Refusal(path, "it is " + std::string(what) + ", not a file");
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a file that does not exist yet would go.
COutputPlace PlaceOfNewFile(const std::string& path) {
  struct stat directory {};
  if (::stat(DirectoryOf(path).c_str(), &directory) != 0) return {{}, path};
  return {IdentityOf(directory), NameOf(path)};
}

// The file a link names, as a path from where the user is: a relative link
// is relative to its own directory.
std::string LinkedPath(const std::string& path) {
  char text[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), text, sizeof text - 1);
  if (length < 0) return "?";
  std::string named(text, static_cast<std::size_t>(length));
  if (named.starts_with('/') || path.find('/') == std::string::npos) return named;
  const std::string directory = DirectoryOf(path);
  return directory == "/" ? "/" + named : directory + "/" + named;
}

// The rule of Linux's protected_symlinks, also where the kernel does not
// apply it: in a directory that others may write to, a link is followed
// only when it is the user's own or the directory owner's. Otherwise anyone
// could plant a link there that turns a run, as root say, against a file
// they could not write themselves.
bool IsPlantedLink(const std::string& path, const struct stat& link) {
  struct stat directory {};
  if (::stat(DirectoryOf(path).c_str(), &directory) != 0) return false;
  const bool othersMayWrite = (directory.st_mode & (S_ISVTX | S_IWOTH)) != 0;
  return othersMayWrite && link.st_uid != ::geteuid() && link.st_uid != directory.st_uid;
}

// What a path names once every link is followed.
CResult<COutputTarget> ClassifyFollowed(COutputTarget target, const struct stat& info) {
  const std::string path = target.m_given;
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
    target.m_kind = COutputKind::kStream;
  } else if (S_ISREG(info.st_mode)) {
    target.m_kind = COutputKind::kFile;
    target.m_size = static_cast<std::uint64_t>(info.st_size);
  } else if (S_ISDIR(info.st_mode)) {
    return GiveAFile(path, "a directory");
  } else if (S_ISBLK(info.st_mode)) {
    return GiveAFile(path, "a block device (a disk)");
  } else {
    return GiveAFile(path, "a socket");
  }
  target.m_place = {IdentityOf(info), ""};
  return target;
}

CResult<COutputTarget> FollowLink(COutputTarget target, const struct stat& link) {
  const std::string path = target.m_given;
  const std::string named = LinkedPath(path);
  if (IsPlantedLink(path, link))
    return Refusal(path, "it is a symbolic link to " + Quoted(named) +
                             " that belongs to another user, in a directory others may write "
                             "to; give " +
                             Quoted(named) + " itself if that is the file to write");
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT)
      return Refusal(path, "it is a symbolic link to " + Quoted(named) +
                               ", which does not exist; give " + Quoted(named) +
                               " itself, or another name");
    return Refusal(path, "it is a symbolic link that cannot be followed: " +
                             std::string(std::strerror(errno)));
  }
  auto followed = ClassifyFollowed(std::move(target), info);
  if (!followed || followed->m_kind != COutputKind::kFile) return followed;
  // The file is replaced where it lies, so that the link goes on naming it.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real)
    return Refusal(path, "it is a symbolic link that cannot be followed: " +
                             std::string(std::strerror(errno)));
  followed->m_path = real.get();
  return followed;
}

CFault UnreadableStart(const COutputTarget& target, const std::string& reason) {
  return {DescribeUnreadableStart(target.m_given, reason)};
}

}  // namespace

CResult<COutputTarget> FindOutputTarget(const std::string& path) {
  COutputTarget target;
  target.m_given = target.m_path = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // Nothing there, or nothing that can be looked at: creating the
    // temporary file then tells why.
    target.m_place = PlaceOfNewFile(path);
    return target;
  }
  if (S_ISLNK(info.st_mode)) return FollowLink(std::move(target), info);
  return ClassifyFollowed(std::move(target), info);
}

COutputTarget StandardOutputTarget() {
  COutputTarget target;
  target.m_given = target.m_path = "-";
  target.m_kind = COutputKind::kStandardOutput;
  struct stat info {};
  target.m_place = ::fstat(STDOUT_FILENO, &info) == 0 ? COutputPlace{IdentityOf(info), ""}
                                                      : COutputPlace{{}, "-"};
  return target;
}

CResult<std::string> ReadStartOf(const COutputTarget& target, std::size_t count) {
  if (target.m_kind != COutputKind::kFile) return std::string();
  const int fd = ::open(target.m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return UnreadableStart(target, std::strerror(errno));
  std::string start(count, '\0');
  std::size_t got = 0;
  int error = 0;
  while (got < count && error == 0) {
    const ssize_t read = ::read(fd, start.data() + got, count - got);
    if (read < 0 && errno != EINTR) error = errno;
    if (read == 0) break;
    if (read > 0) got += static_cast<std::size_t>(read);
  }
  ::close(fd);
  if (error != 0) return UnreadableStart(target, std::strerror(error));
  start.resize(got);
  return start;
}
