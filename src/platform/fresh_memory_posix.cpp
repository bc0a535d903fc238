#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "platform/fresh_memory.h"

void PrefaultForWriting(void* data, std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  // Blocks smaller than this take a few faults; the call would cost as much.
  constexpr std::size_t kWorthAsking = std::size_t{64} * 1024;
  if (size < kWorthAsking) return;
  static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto address = reinterpret_cast<std::uintptr_t>(data);
  const auto begin = (address + pageSize - 1) & ~(pageSize - 1);
  const auto end = (address + size) & ~(pageSize - 1);
  // A kernel older than 5.14 refuses the advice; the pages then come one
  // fault at a time, as they would have.
  if (end > begin)
    ::madvise(static_cast<char*>(data) + (begin - address), end - begin, MADV_POPULATE_WRITE);
#else
  static_cast<void>(data);
  static_cast<void>(size);
#endif
}

CLargeBlock::CLargeBlock() {
#if defined(__EMSCRIPTEN__)
  // The WebAssembly build's memory has no pages to align or give back in
  // part: the block is taken as it is, zeros and all.
  const std::size_t asked = kSize + kReadablePast;
#else
  // Twice the size, so that a whole large page lies within, aligned; what
  // lies around it goes back at once, but for the page behind it, which
  // holds the readable bytes past its end.
  const std::size_t asked = 2 * kSize;
#endif
  void* mapping =
      ::mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  m_taken = mapping;
  m_takenSize = asked;
  m_data = static_cast<char*>(mapping);
#if !defined(__EMSCRIPTEN__)
  static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t aligned = (start + kSize - 1) & ~(std::uintptr_t{kSize} - 1);
  const std::uintptr_t keptEnd =
      aligned + kSize + ((kReadablePast + pageSize - 1) & ~(pageSize - 1));
  char* const first = static_cast<char*>(mapping);
  if (aligned > start) ::munmap(mapping, aligned - start);
  if (start + asked > keptEnd) ::munmap(first + (keptEnd - start), start + asked - keptEnd);
  m_data = first + (aligned - start);
  m_taken = m_data;
  m_takenSize = keptEnd - aligned;
#if defined(MADV_HUGEPAGE)
  // Advice only: a system without large pages, or with them turned off,
  // gives small ones.
  ::madvise(m_data, kSize, MADV_HUGEPAGE);
#endif
#endif
}

void CLargeBlock::Free() noexcept {
  if (m_taken != nullptr) ::munmap(m_taken, m_takenSize);
  m_taken = nullptr;
  m_data = nullptr;
}
