#include "pdb/record.h"

#include <algorithm>
#include <cstring>

namespace {

// Blocks double from the first to the largest: a bucket of a few words
// takes little, a large one few blocks (and so few pieces to write).
constexpr std::size_t kFirstBlock = 256;
constexpr std::size_t kLargestBlock = std::size_t{1024} * 1024;

}  // namespace

void CRecord::AddBlock(std::size_t count) {
  const std::size_t next =
      m_blocks.empty() ? kFirstBlock : std::min(2 * m_blocks.back().m_capacity, kLargestBlock);
  CBlock block;
  block.m_capacity = std::max(next, count);
  // Left unset: every byte handed out is written by the caller.
  block.m_fresh = std::make_unique_for_overwrite<std::uint8_t[]>(block.m_capacity);
  block.m_data = block.m_fresh.get();
  m_blocks.push_back(std::move(block));
}

std::vector<std::span<const std::uint8_t>> CRecord::Pieces() const {
  std::vector<std::span<const std::uint8_t>> pieces;
  pieces.reserve(m_blocks.size());
  for (const CBlock& block : m_blocks) {
    if (block.m_used > 0) pieces.emplace_back(block.m_data, block.m_used);
  }
  return pieces;
}
