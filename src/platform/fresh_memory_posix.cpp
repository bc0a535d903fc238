#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/fresh_memory.h"

void PrefaultForWriting(void* data, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  // Blocks smaller than this take a few faults; the call would cost as much.
  constexpr std::size_t kWorthAsking = 64 * 1024;
  if (size < kWorthAsking) return;
  static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + pageSize - 1) & ~(pageSize - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(pageSize - 1);
  // A kernel older than 5.14 refuses the advice; the pages then come one
  // fault at a time, as they would have.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  static_cast<void>(data);
  static_cast<void>(size);
#endif
}
