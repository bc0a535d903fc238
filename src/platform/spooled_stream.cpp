/*
 * Serves reads from the spool while the position lies within it, and from the wrapped stream after
 * that.
 */
#include "platform/spooled_stream.h"

#include <algorithm>

std::size_t CSpooledStream::Read(std::uint8_t* buffer, std::size_t capacity) {
  const std::uint64_t spooledEnd = m_start + m_spool.Size();
  std::size_t got = 0;
  if (m_position < spooledEnd) {
    // With m_start 100, 50 bytes spooled and position 120, this reads at most 30 bytes from spool
    // offset 20.
    got = m_spool.ReadAt(
        m_position - m_start, buffer,
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity, spooledEnd - m_position)));
  } else {
    got = m_stream.Read(buffer, capacity);
    if (m_keeping && got > 0) m_spool.Append({buffer, got});
  }
  m_position += got;
  return got;
}

bool CSpooledStream::SeekTo(std::uint64_t offset) {
  if (!GoBackTo(offset)) return false;
  m_keeping = false;
  return true;
}

bool CSpooledStream::GoBackTo(std::uint64_t offset) {
  if (offset < m_start || offset > m_start + m_spool.Size()) return false;
  m_position = offset;
  return true;
}
