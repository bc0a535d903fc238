/*
 * Takes a mapped file as a view of its mapping, and gathers any other in pieces of 64 KiB, each
 * checked against the bound before it is kept.
 */
#include "generate/held_file.h"

#include <vector>

CHeldFile::COpened CHeldFile::Open(const std::string& path, std::uint64_t bound) {
  if (!m_file.Open(path)) return COpened::kNotFound;
  if (const auto mapped = m_file.Mapped()) {
    if (mapped->size() > bound) return COpened::kTooLarge;
    m_bytes = {reinterpret_cast<const char*>(mapped->data()), mapped->size()};
    return COpened::kHeld;
  }
  std::vector<std::uint8_t> piece(1 << 16);
  while (const std::size_t read = m_file.Read(piece.data(), piece.size())) {
    if (m_read.size() + read > bound) return COpened::kTooLarge;
    m_read.append(reinterpret_cast<const char*>(piece.data()), read);
  }
  // Set only now, since each append may move the string's storage.
  m_bytes = m_read;
  return COpened::kHeld;
}
