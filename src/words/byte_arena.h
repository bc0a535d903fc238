// Bytes kept until the end of a conversion, in blocks that never move. A
// piece is named by a handle of 31 bits (its block and its place there),
// so that what refers to one takes four bytes rather than a pointer's
// eight. The first blocks are the heap's; once many are kept, they are cut
// from large blocks (platform/fresh_memory.h), whose pages cost less to
// fill and to read back in no order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fresh_memory.h"

class CByteArena {
 public:
  // The longest piece Keep takes.
  static constexpr std::size_t kLargestPiece = std::size_t{1} << 16;
  // How many bytes from the start of a piece may be read, whatever its
  // size: a copy of a fixed size costs less than one of the piece's own.
  // What lies past the piece is no part of it.
  static constexpr std::size_t kReadablePast = 128;

  // A copy of `first` followed by `second`, in one piece of at most
  // kLargestPiece bytes; gives its handle. Throws std::length_error once
  // 2 GiB are kept, as a handle then has no more room.
  std::uint32_t Keep(std::string_view first, std::string_view second);
  // Room for the next piece, to be written before Commit keeps it: the
  // rest of the last block, or a new block where that is less than `least`
  // bytes (at most kLargestPiece). The same throw as Keep.
  std::span<char> Room(std::size_t least);
  // Keeps the first `size` bytes of the room Room gave last, written there
  // since, as one piece; gives its handle. The piece's byte k has the
  // handle plus k, so that what lies in a piece can be named too.
  std::uint32_t Commit(std::size_t size) {
    const auto handle = static_cast<std::uint32_t>((m_starts.size() - 1) << kPlaceBits | m_used);
    m_used += size;
    return handle;
  }
  const char* At(std::uint32_t handle) const {
    return m_starts[handle >> kPlaceBits] + (handle & kPlaceMask);
  }
  bool Empty() const { return m_starts.empty(); }
  void Clear();

 private:
  static constexpr int kPlaceBits = 16;
  static constexpr std::uint32_t kPlaceMask = (std::uint32_t{1} << kPlaceBits) - 1;
  static constexpr std::size_t kMostBlocks = std::size_t{1} << (31 - kPlaceBits);
  // How many blocks the heap gives before large blocks are cut up.
  static constexpr std::size_t kBlocksOnTheHeap = 8;
  static constexpr std::size_t kBlocksInALargeOne = CLargeBlock::kSize / kLargestPiece;
  static_assert(kReadablePast <= CLargeBlock::kReadablePast);

  // Where each block starts.
  std::vector<char*> m_starts;
  std::vector<std::unique_ptr<char[]>> m_heapBlocks;
  std::vector<CLargeBlock> m_largeBlocks;
  std::size_t m_used = kLargestPiece;  // in the last block
};
