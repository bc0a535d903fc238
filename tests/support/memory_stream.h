// Bytes held in memory as a stream, for the tests of what reads sources.
// Tests that loop over chunk sizes take kMapped among them, so that the
// reader's mapped path reads the same lines as its buffered one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/byte_stream.h"

// Bytes held in memory, handed out in pieces of at most `chunk` bytes so
// that tests also exercise lines that straddle two reads; or, for the chunk
// kMapped, as a file that maps: the bytes offered as a whole, in a block of
// exactly their size, so that the address sanitizer catches a read behind
// them.
class CMemoryStream final : public CByteStream {
 public:
  static constexpr std::size_t kMapped = std::numeric_limits<std::size_t>::max();

  explicit CMemoryStream(std::string bytes, std::size_t chunk = 4096)
      : m_bytes(std::move(bytes)), m_chunk(chunk == 0 ? 1 : chunk) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override;
  std::optional<std::span<const std::uint8_t>> Mapped() override;
  bool SeekTo(std::uint64_t offset) override {
    m_position = offset < m_bytes.size() ? static_cast<std::size_t>(offset) : m_bytes.size();
    return true;
  }

 private:
  std::string m_bytes;
  std::unique_ptr<std::uint8_t[]> m_mapped;
  std::size_t m_chunk;
  std::size_t m_position = 0;
};
