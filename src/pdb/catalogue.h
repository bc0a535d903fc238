// The catalogue record (record 0): its header, then the puzzle blocks back
// to back, in source order.
//
// Catalogue header, 158 bytes; numbers big-endian:
//   offset  size  field
//        0     2  0x01, 0x00 (in this order)
//        2     2  zero
//        4     2  header length, 158
//        6     2  puzzle count
//        8     2  word count
//       10    20  zero
//       30   128  info text, zero-padded
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdb/byte_array.h"
#include "pdb/output_buffer.h"
#include "pdb/palm_database.h"
#include "pdb/record.h"

inline constexpr CFourCC kCatalogueCreator = {'T', 'Q', 'R', 'N'};
inline constexpr CFourCC kCatalogueType = {'P', 'X', 'L', 'T'};

void AppendCatalogueHeader(CByteArray& out, std::size_t puzzles, std::size_t words,
                           std::string_view info);

// The catalogue as the source is read: each puzzle's block is added as
// the puzzle ends, so that no puzzle is kept beyond its section.
class CCatalogue {
 public:
  // Adds the block of `puzzle` (anything with BlockSize() and
  // WriteBlock(out), such as CPuzzle), written where it stays.
  template <class CPuzzleBlock>
  void Add(const CPuzzleBlock& puzzle) {
    puzzle.WriteBlock(m_blocks.Extend(puzzle.BlockSize()));
    ++m_puzzleCount;
  }
  std::size_t PuzzleCount() const { return m_puzzleCount; }
  std::uint64_t Size() const { return kCatalogueHeaderSize + m_blocks.size(); }
  // Puts the Size() bytes of the record into `out`.
  void Write(COutputBuffer& out, std::size_t wordCount, std::string_view info) const;
  void Clear() {
    m_blocks = CRecord{};
    m_puzzleCount = 0;
  }

 private:
  CRecord m_blocks;
  std::size_t m_puzzleCount = 0;
};
