// A source of bytes read front to back, such as an open file. The line
// reader works on this, so it can be tested on bytes held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CByteStream {
 public:
  virtual ~CByteStream() = default;
  // Reads up to `capacity` bytes into `buffer` and returns how many were
  // read; 0 means the end. Throws CPlatformError when reading fails.
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t capacity) = 0;
  // Goes to the byte `offset` bytes from the start, so that the stream can
  // be read again from there. Returns false, having changed nothing, for a
  // stream that cannot go back (a pipe, a terminal); the caller must then
  // keep what it needs.
  virtual bool SeekTo(std::uint64_t /*offset*/) { return false; }
};

// Bytes held in memory, handed out in pieces of at most `chunk` bytes so
// that tests also exercise lines that straddle two reads.
class CMemoryStream final : public CByteStream {
 public:
  explicit CMemoryStream(std::string bytes, std::size_t chunk = 4096)
      : m_bytes(std::move(bytes)), m_chunk(chunk == 0 ? 1 : chunk) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override;
  bool SeekTo(std::uint64_t offset) override {
    m_position = offset < m_bytes.size() ? static_cast<std::size_t>(offset)
                                         : m_bytes.size();
    return true;
  }

 private:
  std::string m_bytes;
  std::size_t m_chunk;
  std::size_t m_position = 0;
};
