// The bytes of a database on their way out: gathered from many small
// pieces (the entries of a word bucket are a few bytes each) into few
// large writes, through one buffer that is reused from start to end, so
// that the output need not be held as a whole to be written.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

// Where the bytes go: a file, or memory in the tests.
class CByteSink {
 public:
  virtual ~CByteSink() = default;
  // Takes all of `bytes` or throws CPlatformError.
  virtual void Put(std::span<const std::uint8_t> bytes) = 0;
};

class COutputBuffer {
 public:
  static constexpr std::size_t kCapacity = std::size_t{256} * 1024;
  // A full buffer is handed over up to a multiple of this many bytes from
  // the start of the output, and the rest kept for the next write: the
  // system caches a file in larger pieces where a write covers them
  // whole, and writing a database of many buffers costs a fifth more when
  // each write starts where the last happened to stop. A large piece put
  // as it lies goes out where it comes.
  static constexpr std::size_t kAlignment = std::size_t{64} * 1024;
  // The most Reserve hands out at once: a buffer holds at most
  // kAlignment - 1 bytes when it has been handed over.
  static constexpr std::size_t kMostReserved = kCapacity - kAlignment;

  explicit COutputBuffer(CByteSink& sink);
  COutputBuffer(const COutputBuffer&) = delete;
  COutputBuffer& operator=(const COutputBuffer&) = delete;

  // Room for the next `count` bytes (with `slack`, at most kMostReserved),
  // which the caller must fill before anything else is put. Inline: it
  // runs for every word.
  // `slack` more bytes after them may be written over as well, and are
  // not put: a copy of a fixed size, which takes no branch on the size of
  // what it copies, may run past what it means to put.
  std::uint8_t* Reserve(std::size_t count, std::size_t slack = 0) {
    assert(count + slack <= kMostReserved);
    if (kCapacity - m_used < count + slack) HandOver();
    std::uint8_t* out = m_bytes.get() + m_used;
    m_used += count;
    m_written += count;
    return out;
  }
  void Put(std::span<const std::uint8_t> bytes);
  // Hands everything put so far to the sink.
  void Flush();
  // Bytes put since the start.
  std::uint64_t Written() const { return m_written; }

 private:
  // Hands the sink the bytes up to the last multiple of kAlignment, and
  // keeps the rest for the next write, at the buffer's start.
  void HandOver();

  CByteSink& m_sink;
  std::unique_ptr<std::uint8_t[]> m_bytes;
  std::size_t m_used = 0;
  std::uint64_t m_written = 0;
};
