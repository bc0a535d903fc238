/*
 * Writes the catalogue record: a fixed header built in a small array, then the puzzle blocks piece
 * by piece, without joining them first.
 */
#include "pdb/catalogue.h"

namespace {

constexpr std::size_t kInfoFieldSize = 128;

}  // namespace

void AppendCatalogueHeader(CByteArray& out, std::size_t puzzles, std::size_t words,
                           std::string_view info) {
  AppendU8(out, 0x01);
  AppendU8(out, 0x00);
  AppendU16(out, 0);
  AppendU16(out, static_cast<std::uint16_t>(kCatalogueHeaderSize));
  // The casts keep the low 16 bits, so both counts must be at most 65535.
  AppendU16(out, static_cast<std::uint16_t>(puzzles));
  AppendU16(out, static_cast<std::uint16_t>(words));
  AppendZeros(out, 20);
  AppendFixedText(out, info, kInfoFieldSize);
}

void CCatalogue::Write(COutputBuffer& out, std::size_t wordCount, std::string_view info) const {
  CByteArray header;
  header.reserve(kCatalogueHeaderSize);
  AppendCatalogueHeader(header, m_puzzleCount, wordCount, info);
  out.Put(header);
  for (const auto piece : m_blocks.Pieces()) out.Put(piece);
}
