// Bytes kept until the end of a conversion, in blocks that never move. A
// piece is named by a handle of 31 bits (its block and its place there),
// so that what refers to one takes four bytes rather than a pointer's
// eight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CByteArena {
 public:
  // The longest piece Keep takes.
  static constexpr std::size_t kLargestPiece = std::size_t{1} << 16;

  // A copy of `first` followed by `second`, in one piece of at most
  // kLargestPiece bytes; gives its handle. Throws std::length_error once
  // 2 GiB are kept, as a handle then has no more room.
  std::uint32_t Keep(std::string_view first, std::string_view second);
  const char* At(std::uint32_t handle) const {
    return m_blocks[handle >> kPlaceBits].get() + (handle & kPlaceMask);
  }
  bool Empty() const { return m_blocks.empty(); }
  void Clear();

 private:
  static constexpr int kPlaceBits = 16;
  static constexpr std::uint32_t kPlaceMask = (std::uint32_t{1} << kPlaceBits) - 1;
  static constexpr std::size_t kMostBlocks = std::size_t{1} << (31 - kPlaceBits);

  std::vector<std::unique_ptr<char[]>> m_blocks;
  std::size_t m_used = kLargestPiece;  // in the last block
};
