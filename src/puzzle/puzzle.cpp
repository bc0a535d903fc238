/*
 * Finds words in a puzzle's grid and writes the puzzle out as a block. A search goes through a
 * CWordLocator, either the caller's or one kept in the puzzle's own cache, and the locator is
 * indexed again when it does not match the grid. Writing reads only the dimensions, grid and
 * placements, never the cache.
 */
#include "puzzle/puzzle.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "puzzle/word_locator.h"

// Defined here, where CWordLocator is complete, because unique_ptr needs the full type to delete
// it.
CLocatorCache::CLocatorCache() = default;
CLocatorCache::~CLocatorCache() = default;
CLocatorCache::CLocatorCache(const CLocatorCache& /*other*/) {}
CLocatorCache& CLocatorCache::operator=(const CLocatorCache& other) {
  // Self-assignment leaves the grid as it was, so its index is kept.
  if (this != &other) m_locator.reset();
  return *this;
}
CLocatorCache::CLocatorCache(CLocatorCache&&) noexcept = default;
CLocatorCache& CLocatorCache::operator=(CLocatorCache&&) noexcept = default;

std::uint8_t CPuzzle::CellAt(int column, int row) const {
  return m_grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
                static_cast<std::size_t>(column)];
}

bool CPuzzle::Step(int& column, int& row, int direction) const {
  const CDirectionStep& step = kDirectionSteps[static_cast<std::size_t>(direction)];
  column += step.m_column;
  // Returns before the row moves, so a failed step can leave the cursor half moved.
  if (column < 0 || column >= m_width) return false;
  row += step.m_row;
  return row >= 0 && row < m_height;
}

std::optional<CWordLocation> CPuzzle::LocateWord(std::string_view word) const {
  if (m_width <= 0 || m_height <= 0) return std::nullopt;
  auto& locator = m_index.m_locator;
  if (!locator) locator = std::make_unique<CWordLocator>(*this);
  return LocateWord(word, *locator);
}

std::optional<CWordLocation> CPuzzle::LocateWord(std::string_view word,
                                                 CWordLocator& locator) const {
  if (m_width <= 0 || m_height <= 0) return std::nullopt;
  if (!locator.IsFor(*this)) locator.Index(*this);
  return locator.Locate(word);
}

void CPuzzle::WriteBlock(std::uint8_t* out) const {
  // Three block moves, the header first: a byte at a time costs several
  // times the bytes themselves for a block of many placements.
  const auto count = static_cast<std::uint16_t>(m_placements.size());
  // Zeroed first, which supplies the reserved bytes and the high byte of the header length.
  std::array<std::uint8_t, kBlockHeaderSize> header{};
  header[1] = static_cast<std::uint8_t>(kBlockHeaderSize);
  header[22] = static_cast<std::uint8_t>(m_width);
  header[23] = static_cast<std::uint8_t>(m_height);
  // High byte first: 300 placements give 1 and 44.
  header[24] = static_cast<std::uint8_t>(count >> 8);
  header[25] = static_cast<std::uint8_t>(count & 0xFF);
  std::memcpy(out, header.data(), header.size());
  out += header.size();
  if (!m_grid.empty()) std::memcpy(out, m_grid.data(), m_grid.size());
  out += m_grid.size();
  // A placement's four bytes lie in memory in the block's order.
  static_assert(sizeof(CPlacement) == 4 && std::is_standard_layout_v<CPlacement>);
  // An empty vector's data() may be null, which memcpy must not be given even for no bytes.
  if (!m_placements.empty())
    std::memcpy(out, m_placements.data(), sizeof(CPlacement) * m_placements.size());
}

void CPuzzle::AppendBlock(CByteArray& out) const {
  const std::size_t at = out.size();
  out.resize(at + BlockSize());
  WriteBlock(out.data() + at);
}

// Must match what WriteBlock writes: a 4 x 3 grid with 2 placements takes 30 + 12 + 8 = 50 bytes.
std::size_t CPuzzle::BlockSize() const {
  return kBlockHeaderSize + m_grid.size() + 4 * m_placements.size();
}
