// Bytes that lie in memory already, read as a stream: what a program that
// must hold a file anyway (to copy it) hands to the line reader, which then
// reads them where they lie, as it reads a mapped file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "platform/byte_stream.h"

class CMemoryBytes final : public CByteStream {
 public:
  // `bytes` must outlive the stream.
  explicit CMemoryBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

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
  // None for no bytes at all, as for an empty file.
  std::optional<std::span<const std::uint8_t>> Mapped() override {
    if (m_bytes.empty()) return std::nullopt;
    return m_bytes;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};
