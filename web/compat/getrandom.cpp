// The WebAssembly C library declares getrandom() but has no definition of
// it; getentropy(), which the browser and Node answer from their own
// random source, serves in its place. It never blocks, so the flags (such
// as GRND_NONBLOCK) change nothing.
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, std::size_t size, unsigned /*flags*/) {
  // getentropy() takes at most 256 bytes a call.
  constexpr std::size_t kMostAtOnce = 256;
  auto* const bytes = static_cast<unsigned char*>(buffer);
  for (std::size_t done = 0; done < size;) {
    const std::size_t piece = size - done < kMostAtOnce ? size - done : kMostAtOnce;
    if (getentropy(bytes + done, piece) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += piece;
  }
  return static_cast<ssize_t>(size);
}
