// A source handed to the module as bytes in its memory: read like a file
// that maps, without a copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "platform/byte_stream.h"

class CMemorySource final : public CByteStream {
 public:
  explicit CMemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    const std::size_t count = std::min(capacity, m_bytes.size() - m_position);
    if (count > 0) std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
  }
  bool SeekTo(std::uint64_t offset) override {
    m_position = static_cast<std::size_t>(std::min<std::uint64_t>(offset, m_bytes.size()));
    return true;
  }
  // As for a file: an empty one has nothing to map.
  std::optional<std::span<const std::uint8_t>> Mapped() override {
    if (m_bytes.empty()) return std::nullopt;
    return m_bytes;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};
