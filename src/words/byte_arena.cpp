#include "words/byte_arena.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

std::uint32_t CByteArena::Keep(std::string_view first, std::string_view second) {
  const std::size_t size = first.size() + second.size();
  assert(size <= kLargestPiece);
  char* const kept = Room(size).data();
  if (!first.empty()) std::memcpy(kept, first.data(), first.size());
  if (!second.empty()) std::memcpy(kept + first.size(), second.data(), second.size());
  return Commit(size);
}

std::span<char> CByteArena::Room(std::size_t least) {
  assert(least <= kLargestPiece);
  // A piece starts before the block's end, even an empty one, so that its
  // place fits the handle.
  if (m_used + std::max<std::size_t>(least, 1) > kLargestPiece) {
    if (m_starts.size() == kMostBlocks) throw std::length_error("More than 2 GiB of words kept");
    if (m_starts.size() < kBlocksOnTheHeap) {
      // Its last bytes are no place of a piece (see kReadablePast), but
      // may be read: set, so that nothing reads bytes never written.
      m_heapBlocks.push_back(std::make_unique_for_overwrite<char[]>(kLargestPiece + kReadablePast));
      std::memset(m_heapBlocks.back().get() + kLargestPiece, 0, kReadablePast);
      m_starts.push_back(m_heapBlocks.back().get());
    } else {
      // The bytes past a block cut from a large one are the next block's,
      // or those the large block has readable past its end.
      const std::size_t cut = (m_starts.size() - kBlocksOnTheHeap) % kBlocksInALargeOne;
      if (cut == 0) m_largeBlocks.emplace_back();
      m_starts.push_back(m_largeBlocks.back().Data() + cut * kLargestPiece);
    }
    m_used = 0;
  }
  return {m_starts.back() + m_used, kLargestPiece - m_used};
}

void CByteArena::Clear() {
  m_starts.clear();
  m_heapBlocks.clear();
  m_largeBlocks.clear();
  m_used = kLargestPiece;
}
