// Bytes held in memory as a stream, for the tests of what reads sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_stream.h"

// Bytes held in memory, handed out in pieces of at most `chunk` bytes so
// that tests also exercise lines that straddle two reads.
class CMemoryStream final : public CByteStream {
 public:
  explicit CMemoryStream(std::string bytes, std::size_t chunk = 4096)
      : m_bytes(std::move(bytes)), m_chunk(chunk == 0 ? 1 : chunk) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override;
  bool SeekTo(std::uint64_t offset) override {
    m_position = offset < m_bytes.size() ? static_cast<std::size_t>(offset) : m_bytes.size();
    return true;
  }

 private:
  std::string m_bytes;
  std::size_t m_chunk;
  std::size_t m_position = 0;
};
