// The least a converter that replaces its output atomically can cost: every
// byte of SOURCE read into user memory and written out again into a new
// file beside TARGET, which is then renamed over TARGET. One buffer serves
// every read, so no page is touched twice for the first time; `cat` is no
// floor here, since it may copy inside the kernel and never see a byte.
//
//   plexary_copy_floor SOURCE TARGET
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// As large as cat's own buffer when it reads and writes.
constexpr std::size_t kBufferSize = 128 * 1024;

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::exit(1);
}

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Die("write");
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: plexary_copy_floor SOURCE TARGET\n");
    return 2;
  }
  const int source = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (source < 0) Die(argv[1]);
  const std::string temporary = std::string(argv[2]) + ".floor-tmp";
  const int target = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (target < 0) Die(temporary.c_str());

  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  for (;;) {
    const ssize_t got = ::read(source, buffer.get(), kBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Die("read");
    if (got == 0) break;
    WriteAll(target, buffer.get(), static_cast<std::size_t>(got));
  }
  ::close(source);
  if (::close(target) != 0) Die("close");
  if (::rename(temporary.c_str(), argv[2]) != 0) Die("rename");
  return 0;
}
