/*
 * Serves one string either in pieces, each read moving the position on until 0 bytes mean the end,
 * or as one block that ignores the position.
 */
#include "support/memory_stream.h"

#include <algorithm>
#include <cstring>

std::size_t CMemoryStream::Read(std::uint8_t* buffer, std::size_t capacity) {
  const std::size_t left = m_bytes.size() - m_position;
  const std::size_t count = std::min({left, capacity, m_chunk});
  if (count > 0) std::memcpy(buffer, m_bytes.data() + m_position, count);
  m_position += count;
  return count;
}

std::optional<std::span<const std::uint8_t>> CMemoryStream::Mapped() {
  if (m_chunk != kMapped || m_bytes.empty()) return std::nullopt;
  if (!m_mapped) {
    // A std::string keeps a null behind its bytes, which would hide an overrun by one.
    m_mapped = std::make_unique<std::uint8_t[]>(m_bytes.size());
    std::memcpy(m_mapped.get(), m_bytes.data(), m_bytes.size());
  }
  return std::span<const std::uint8_t>(m_mapped.get(), m_bytes.size());
}
