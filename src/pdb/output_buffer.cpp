#include "pdb/output_buffer.h"

COutputBuffer::COutputBuffer(CByteSink& sink)
    : m_sink(sink), m_bytes(std::make_unique_for_overwrite<std::uint8_t[]>(kCapacity)) {}

void COutputBuffer::Put(std::span<const std::uint8_t> bytes) {
  // A piece that would take most of the buffer goes out as it is: copying
  // it first would only cost.
  if (bytes.size() >= kCapacity / 2) {
    Flush();
    m_sink.Put(bytes);
    m_written += bytes.size();
    return;
  }
  if (!bytes.empty()) std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
}

void COutputBuffer::HandOver() {
  // Up to a multiple of kAlignment from the start of the output, which
  // the last write may have left behind: the buffer then holds more than
  // kAlignment bytes before that multiple.
  const std::uint64_t handedBefore = m_written - m_used;
  const auto whole = static_cast<std::size_t>(m_written / kAlignment * kAlignment - handedBefore);
  const std::size_t left = m_used - whole;
  // Emptied first: should the sink throw, nothing is handed to it twice.
  m_used = 0;
  m_sink.Put({m_bytes.get(), whole});
  std::memmove(m_bytes.get(), m_bytes.get() + whole, left);
  m_used = left;
}

void COutputBuffer::Flush() {
  if (m_used == 0) return;
  // Emptied first: should the sink throw, nothing is handed to it twice.
  const std::size_t used = m_used;
  m_used = 0;
  m_sink.Put({m_bytes.get(), used});
}
