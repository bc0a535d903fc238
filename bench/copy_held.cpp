// What a converter that holds its whole output costs before it parses a
// byte: reads SOURCE in 64 KiB pieces into blocks that never move, then
// writes them with one gathered write into a new file beside TARGET and
// renames it over TARGET, as plexary does with its records. bench/run
// times it beside plexary and `cat`, so that the table shows how much of
// plexary's cost is that of holding its output and how much is parsing.
//
//   plexary_copy_held SOURCE TARGET
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: plexary_copy_held SOURCE TARGET\n");
    return 2;
  }
  const int source = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (source < 0) Die(argv[1]);

  // Blocks grow as plexary's records do: doubling from 256 bytes to 1 MiB.
  std::vector<std::unique_ptr<char[]>> blocks;
  std::vector<iovec> pieces;
  std::size_t capacity = 0;
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(source, chunk.data(), chunk.size());
    if (got < 0) Die("read");
    if (got == 0) break;
    for (std::size_t taken = 0; taken < static_cast<std::size_t>(got);) {
      if (pieces.empty() || pieces.back().iov_len == capacity) {
        capacity = pieces.empty() ? 256 : std::min<std::size_t>(2 * capacity, 1 << 20);
        blocks.push_back(std::make_unique_for_overwrite<char[]>(capacity));
        pieces.push_back({blocks.back().get(), 0});
      }
      iovec& last = pieces.back();
      const std::size_t count =
          std::min(capacity - last.iov_len, static_cast<std::size_t>(got) - taken);
      std::memcpy(static_cast<char*>(last.iov_base) + last.iov_len, chunk.data() + taken, count);
      last.iov_len += count;
      taken += count;
    }
  }
  ::close(source);

  const std::string temporary = std::string(argv[2]) + ".held-tmp";
  const int target = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (target < 0) Die(temporary.c_str());
  for (std::size_t next = 0; next < pieces.size(); next += IOV_MAX) {
    const int count = static_cast<int>(std::min<std::size_t>(IOV_MAX, pieces.size() - next));
    // A short write to a regular file means a full disk; the benchmark's
    // files are small, so it is reported rather than resumed.
    std::size_t wanted = 0;
    for (int i = 0; i < count; ++i) wanted += pieces[next + static_cast<std::size_t>(i)].iov_len;
    if (::writev(target, &pieces[next], count) != static_cast<ssize_t>(wanted)) Die("writev");
  }
  if (::close(target) != 0) Die("close");
  if (::rename(temporary.c_str(), argv[2]) != 0) Die("rename");
  return 0;
}
