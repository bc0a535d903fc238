/*
 * Packs pieces one behind another into fixed blocks, opening a new block when a piece does not fit
 * the last.
 */
#include "words/byte_arena.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

std::uint32_t CByteArena::Keep(std::string_view first, std::string_view second) {
  const std::size_t size = first.size() + second.size();
  assert(size <= kLargestPiece);
  // A piece starts before the block's end, even an empty one, so that its
  // place fits the handle.
  if (m_used + std::max<std::size_t>(size, 1) > kLargestPiece) {
    if (m_blocks.size() == kMostBlocks) throw std::length_error("More than 2 GiB of words kept");
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kLargestPiece));
    m_used = 0;
  }
  char* kept = m_blocks.back().get() + m_used;
  if (!first.empty()) std::memcpy(kept, first.data(), first.size());
  if (!second.empty()) std::memcpy(kept + first.size(), second.data(), second.size());
  // Place 5 in the third block gives 0x20005; bit 31 stays clear, for CWordBuckets to mark kept
  // words with.
  const auto handle = static_cast<std::uint32_t>((m_blocks.size() - 1) << kPlaceBits | m_used);
  m_used += size;
  return handle;
}

void CByteArena::Clear() {
  m_blocks.clear();
  // Counts as full, so that the next Keep adds a block before it calls back().
  m_used = kLargestPiece;
}
