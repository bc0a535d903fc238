// Memory that is about to be written as a whole. Each page of a large new
// block costs a fault of its own when it is first written, and on this
// kind of machine a fault costs more than filling the page: asking for
// all of them at once is cheaper.
#pragma once

#include <cstddef>
#include <utility>

// Asks the system to back every whole page of [data, data + size) now, in
// one call. Changes no byte and never fails: where the system has no such
// call, or refuses it, the pages come as they are written.
void PrefaultForWriting(void* data, std::size_t size);

// Storage of kSize bytes for a large store of bytes kept to the end of a
// run and read back in no order, as the words of a database are, backed by
// the system's large pages where it offers them (2 MiB on x86-64 Linux):
// each spares the faults of 512 small pages and as many entries of the
// processor's cache of addresses, which a read in no order misses. The
// kReadablePast bytes behind it may be read too, and hold zeros. Its own
// bytes are not set. Throws std::bad_alloc when there is no memory.
class CLargeBlock {
 public:
  static constexpr std::size_t kSize = std::size_t{2} << 20;
  static constexpr std::size_t kReadablePast = 4096;

  CLargeBlock();
  ~CLargeBlock() { Free(); }
  CLargeBlock(CLargeBlock&& other) noexcept
      : m_data(std::exchange(other.m_data, nullptr)),
        m_taken(std::exchange(other.m_taken, nullptr)),
        m_takenSize(std::exchange(other.m_takenSize, 0)) {}
  CLargeBlock& operator=(CLargeBlock&& other) noexcept {
    if (this != &other) {
      Free();
      m_data = std::exchange(other.m_data, nullptr);
      m_taken = std::exchange(other.m_taken, nullptr);
      m_takenSize = std::exchange(other.m_takenSize, 0);
    }
    return *this;
  }
  CLargeBlock(const CLargeBlock&) = delete;
  CLargeBlock& operator=(const CLargeBlock&) = delete;

  char* Data() const { return m_data; }

 private:
  // Gives back what was taken, the system's way.
  void Free() noexcept;

  char* m_data = nullptr;
  // What was taken from the system, to give back.
  void* m_taken = nullptr;
  std::size_t m_takenSize = 0;
};
