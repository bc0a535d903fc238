#include "words/byte_arena.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

const char* CByteArena::Keep(std::string_view first, std::string_view second) {
  const std::size_t size = first.size() + second.size();
  if (size > m_left) {
    const std::size_t block = std::max(size, kBlockSize);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
    m_next = m_blocks.back().get();
    m_left = block;
  }
  char* kept = m_next;
  if (!first.empty()) std::memcpy(kept, first.data(), first.size());
  if (!second.empty()) std::memcpy(kept + first.size(), second.data(), second.size());
  m_next += size;
  m_left -= size;
  return kept;
}

void CByteArena::Clear() {
  m_blocks.clear();
  m_next = nullptr;
  m_left = 0;
}
