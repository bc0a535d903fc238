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
#include <string_view>

#include "pdb/byte_array.h"
#include "pdb/palm_database.h"

inline constexpr CFourCC kCatalogueCreator = {'T', 'Q', 'R', 'N'};
inline constexpr CFourCC kCatalogueType = {'P', 'X', 'L', 'T'};

void AppendCatalogueHeader(CByteArray& out, std::size_t puzzles, std::size_t words,
                           std::string_view info);

// The catalogue of `puzzles` (pointers to what has BlockSize() and
// AppendBlock(out), such as CPuzzle) and of `wordCount` words.
template <class CPuzzles>
CByteArray BuildCatalogue(const CPuzzles& puzzles, std::size_t wordCount, std::string_view info) {
  // Sized once: growing by doubling would copy the largest record of the
  // file several times and, at its last step, hold it twice.
  std::size_t size = kCatalogueHeaderSize;
  for (const auto& puzzle : puzzles) size += puzzle->BlockSize();
  CByteArray catalogue;
  catalogue.reserve(size);
  AppendCatalogueHeader(catalogue, puzzles.size(), wordCount, info);
  for (const auto& puzzle : puzzles) puzzle->AppendBlock(catalogue);
  return catalogue;
}
