// The bytes of one record, kept in blocks that never move: the catalogue
// grows a puzzle block at a time, to hundreds of megabytes for the largest
// sources; in one buffer that doubles it would be copied again and again,
// and each copy would take fresh pages while the old ones are still held.
// Here every byte is written once, into a block that stays where it is
// until the file is written, block after block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CRecord {
 public:
  CRecord() = default;

  std::size_t size() const { return m_size; }

  // `count` bytes behind the last, in one piece, for the caller to fill.
  std::uint8_t* Extend(std::size_t count) {
    if (m_blocks.empty() || m_blocks.back().m_capacity - m_blocks.back().m_used < count)
      AddBlock(count);
    CBlock& last = m_blocks.back();
    std::uint8_t* out = last.m_data + last.m_used;
    last.m_used += count;
    m_size += count;
    return out;
  }
  // The bytes, block by block.
  std::vector<std::span<const std::uint8_t>> Pieces() const;

 private:
  struct CBlock {
    std::unique_ptr<std::uint8_t[]> m_fresh;
    std::uint8_t* m_data = nullptr;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
  };

  // Starts a block with room for at least `count` bytes.
  void AddBlock(std::size_t count);

  std::vector<CBlock> m_blocks;
  std::size_t m_size = 0;
};
