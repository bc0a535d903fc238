// The bytes of a database on their way out: gathered from many small
// pieces (the entries of a word bucket are a few bytes each) into few
// large writes, through one buffer that is reused from start to end, so
// that the output need not be held as a whole to be written.
#pragma once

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
  // The most Reserve hands out at once.
  static constexpr std::size_t kCapacity = 256 * 1024;

  explicit COutputBuffer(CByteSink& sink);
  COutputBuffer(const COutputBuffer&) = delete;
  COutputBuffer& operator=(const COutputBuffer&) = delete;

  // Room for the next `count` bytes (with `slack`, at most kCapacity),
  // which the caller must fill before anything else is put. Inline: it
  // runs for every word.
  // `slack` more bytes after them may be written over as well, and are
  // not put: a copy of a fixed size, which takes no branch on the size of
  // what it copies, may run past what it means to put.
  std::uint8_t* Reserve(std::size_t count, std::size_t slack = 0) {
    if (kCapacity - m_used < count + slack) Flush();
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
  CByteSink& m_sink;
  std::unique_ptr<std::uint8_t[]> m_bytes;
  std::size_t m_used = 0;
  std::uint64_t m_written = 0;
};
