#include "puzzle/letter_chains.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "puzzle/by_count.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The most columns, and rows, of a grid whose letters come in by a single
// transposition, where the machine has SSE2.
constexpr std::int32_t kTransposedSide = 16;
// A transposed grid's columns are then long enough for the sixteen bytes
// its copy writes from each column's first row on, the last one's too.
static_assert(kFixedPitch >= kTransposedSide + 2);

#if defined(__SSE2__)
// Copies the letters of a grid of at most kTransposedSide x kTransposedSide,
// `size` bytes row after row, column after column, each `pitch` from the
// last, column 0 at `into`. Each column is written as sixteen bytes, zero
// after its last row, over the border below it; `pitch` must leave room
// for them.
void CopyColumns(const std::uint8_t* grid, std::size_t size, std::size_t width, std::size_t height,
                 std::uint8_t* into, std::ptrdiff_t pitch) {
  // Plain arrays: a vector type as a template argument loses its alignment.
  constexpr std::size_t kVectors = kTransposedSide;
  __m128i vectors[kVectors];
  // The rows from which sixteen bytes can be read: what lies past a row's
  // end goes to columns that are not copied.
  const std::size_t whole =
      size < sizeof(__m128i) ? 0 : std::min(height, (size - sizeof(__m128i)) / width + 1);
  for (std::size_t row = 0; row < kVectors; ++row) {
    const std::size_t from = row * width;
    if (row < whole) {
      vectors[row] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + from));
    } else if (row >= height) {
      vectors[row] = _mm_setzero_si128();
    } else {
      std::array<std::uint8_t, sizeof(__m128i)> last{};
      std::memcpy(last.data(), grid + from, size - from);
      vectors[row] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last.data()));
    }
  }
  // Interleaving the bytes of vector i with those of vector i + 8 moves a
  // byte from vector v, place p to vector (v mod 8) * 2 + p / 8, place
  // (p mod 8) * 2 + v / 8: the eight bits of vector and place turn by one.
  // Four rounds swap them, and the rows become columns.
  for (int round = 0; round < 4; ++round) {
    __m128i next[kVectors];
    for (std::size_t i = 0; i < kVectors / 2; ++i) {
      next[2 * i] = _mm_unpacklo_epi8(vectors[i], vectors[i + kVectors / 2]);
      next[2 * i + 1] = _mm_unpackhi_epi8(vectors[i], vectors[i + kVectors / 2]);
    }
    std::copy(std::begin(next), std::end(next), std::begin(vectors));
  }
  for (std::size_t column = 0; column < width; ++column) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(into + static_cast<std::ptrdiff_t>(column) * pitch),
                     vectors[column]);
  }
}

// Links each cell of `columns` columns of kRows letters, `pitch` apart,
// the first cell at `first`, in front of the chain of its letter, from
// the last cell backwards, so that each chain comes out in search order.
// The rows are known when compiling, so that no loop steps over them: at
// a few stores a cell, its steps would cost nearly as much again.
template <std::size_t kRows>
void LinkColumns(const std::uint8_t* letters, std::uint32_t* next, std::uint32_t* firstCell,
                 std::size_t first, std::size_t columns, std::size_t pitch) {
  for (std::size_t top = first + (columns - 1) * pitch;; top -= pitch) {
    [&]<std::size_t... kRow>(std::index_sequence<kRow...>) {
      const auto link = [&](std::size_t offset) {
        const std::uint8_t letter = letters[offset];
        next[offset] = firstCell[letter];
        firstCell[letter] = static_cast<std::uint32_t>(offset);
      };
      (link(top + (kRows - 1 - kRow)), ...);
    }
    (std::make_index_sequence<kRows>{});
    if (top == first) break;
  }
}

// LinkColumns for each number of rows from 1 to kTransposedSide.
constexpr auto kLinkColumns =
    ByCount<kTransposedSide>([]<std::size_t kRows>() { return &LinkColumns<kRows>; });
#endif

}  // namespace

void CLetterChains::CopyAndLink(const std::uint8_t* source, std::size_t size, CBorderedGrid& grid) {
  m_firstCell.fill(kNoCell);
  m_next.resize(grid.BorderedSize());
  m_built = true;
  m_fewCellsKnown = false;
#if defined(__SSE2__)
  if (grid.m_width <= kTransposedSide && grid.m_height <= kTransposedSide) {
    CopyTransposed(source, size, grid);
    return;
  }
#else
  static_cast<void>(size);
#endif
  CopyColumnByColumn(source, grid);
}

// Column after column, so that a cell's offset is its place in search
// order; linked from the last cell backwards, so that each letter's chain
// comes out in search order.
void CLetterChains::CopyColumnByColumn(const std::uint8_t* source, CBorderedGrid& grid) {
  grid.m_letters.assign(grid.BorderedSize(), 0);
  std::uint8_t* const letters = grid.m_letters.data();
  std::uint32_t* const next = m_next.data();
  const auto width = static_cast<std::size_t>(grid.m_width);
  const std::int32_t height = grid.m_height;
  for (std::int32_t column = grid.m_width - 1; column >= 0; --column) {
    auto offset = static_cast<std::size_t>(grid.CellPointer(column, height - 1) - letters);
    const std::size_t end = offset - static_cast<std::size_t>(height);
    const std::uint8_t* from =
        source + static_cast<std::size_t>(height - 1) * width + static_cast<std::size_t>(column);
    // Unrolled: the loop's own steps cost about as much as a cell's.
#pragma GCC unroll 4
    for (; offset != end; --offset, from -= width) {
      const std::uint8_t letter = *from;
      letters[offset] = letter;
      std::uint32_t& first = m_firstCell[letter];
      next[offset] = first;
      first = static_cast<std::uint32_t>(offset);
    }
  }
}

#if defined(__SSE2__)
// The letters of a grid of up to kTransposedSide x kTransposedSide, copied
// in a few steps, then linked.
void CLetterChains::CopyTransposed(const std::uint8_t* source, std::size_t size,
                                   CBorderedGrid& grid) {
  grid.m_letters.assign(grid.BorderedSize(), 0);
  CopyColumns(source, size, static_cast<std::size_t>(grid.m_width),
              static_cast<std::size_t>(grid.m_height), grid.m_letters.data() + grid.m_pitch + 1,
              grid.m_pitch);
  kLinkColumns[static_cast<std::size_t>(grid.m_height) - 1](
      grid.m_letters.data(), m_next.data(), m_firstCell.data(), grid.CellOffset(0, 0),
      static_cast<std::size_t>(grid.m_width), static_cast<std::size_t>(grid.m_pitch));
}
#endif

std::optional<CWordLocation> CLetterChains::Scan(const CBorderedGrid& grid, std::string_view word,
                                                 bool hasZero, std::size_t& tried,
                                                 std::size_t& work, std::size_t budget,
                                                 bool& gaveUp) const {
  if (hasZero) return ScanCells<true, 0>(grid, word, tried, work, budget, gaveUp);
  if (grid.m_pitch == kFixedPitch)
    return ScanCells<false, kFixedPitch>(grid, word, tried, work, budget, gaveUp);
  return ScanCells<false, 0>(grid, word, tried, work, budget, gaveUp);
}

// kPitch is the grid's pitch, or 0 for one known only when running.
template <bool kHasZero, std::ptrdiff_t kPitch>
std::optional<CWordLocation> CLetterChains::ScanCells(const CBorderedGrid& grid,
                                                      std::string_view word, std::size_t& tried,
                                                      std::size_t& work, std::size_t budget,
                                                      bool& gaveUp) const {
  // Kept in locals: a store through `work` could otherwise stand for a
  // change of any member, which would then be read again at every cell.
  const std::uint8_t* const letters = grid.m_letters.data();
  const std::uint32_t* const next = m_next.data();
  const std::ptrdiff_t pitch = kPitch != 0 ? kPitch : grid.m_pitch;
  const std::array<std::ptrdiff_t, 8> strides = grid.m_strides;
  const auto second = static_cast<std::uint8_t>(word[1]);
  std::size_t spent = work;
  std::size_t cells = 0;
  std::optional<CWordLocation> found;
  for (std::uint32_t offset = m_firstCell[static_cast<std::uint8_t>(word[0])]; offset != kNoCell;
       offset = next[offset]) {
    ++cells;
    const std::uint8_t* const at = letters + offset;
    std::size_t direction = 0;
    const bool matched = [&]<std::size_t... kDirections>(std::index_sequence<kDirections...>) {
      return ((grid.MatchesToward<kDirections, kHasZero>(
                   at, offset, kPitch != 0 ? StrideOf(kDirections, kPitch) : strides[kDirections],
                   second, word, spent) &&
               ((direction = kDirections), true)) ||
              ...);
    }
    (std::make_index_sequence<kDirectionSteps.size()>{});
    if (matched) {
      found = CBorderedGrid::LocationIn(offset, direction, pitch);
      break;
    }
    spent += kDirectionSteps.size();
    if (spent > budget) {
      gaveUp = true;
      break;
    }
  }
  work = spent;
  tried += cells * kDirectionSteps.size();
  return found;
}

std::optional<std::size_t> CLetterChains::CountStarts(const CBorderedGrid& grid,
                                                      std::string_view word,
                                                      const CWordLocation& first, bool hasZero,
                                                      std::size_t& work, std::size_t budget) const {
  if (hasZero) return CountAtCells<true, 0>(grid, word, first, work, budget);
  if (grid.m_pitch == kFixedPitch)
    return CountAtCells<false, kFixedPitch>(grid, word, first, work, budget);
  return CountAtCells<false, 0>(grid, word, first, work, budget);
}

template <bool kHasZero, std::ptrdiff_t kPitch>
std::optional<std::size_t> CLetterChains::CountAtCells(const CBorderedGrid& grid,
                                                       std::string_view word,
                                                       const CWordLocation& first,
                                                       std::size_t& work,
                                                       std::size_t budget) const {
  // In locals, as in ScanCells, and each cell's neighbours compared as
  // there, one direction after another with its distance known when
  // compiling: most cells have none that goes on with the word, and each
  // comparison is a load and a branch hardly ever taken.
  const std::uint8_t* const letters = grid.m_letters.data();
  const std::uint32_t* const next = m_next.data();
  const std::ptrdiff_t* const strides = grid.m_strides.data();
  const auto second = static_cast<std::uint8_t>(word[1]);
  std::size_t spent = work;
  // The cells are linked in search order and placed by it, so the chain
  // of the first letter can be entered at the first place's cell: no start
  // before it reads the word. The first place is known to read it, so it
  // counts without a look, and at its cell only the later directions are
  // tried.
  std::size_t starts = 1;
  const std::uint32_t firstOffset = grid.CellOffset(first.m_column, first.m_row);
  {
    const std::uint8_t* const at = letters + firstOffset;
    for (auto direction = static_cast<std::size_t>(first.m_direction) + 1;
         direction < kDirectionSteps.size(); ++direction) {
      const std::ptrdiff_t stride = strides[direction];
      if (at[stride] == second)
        starts += grid.MatchesFrom<kHasZero>(at, firstOffset, direction, stride, word, spent);
    }
    spent += kDirectionSteps.size();
  }
  for (std::uint32_t offset = next[firstOffset]; offset != kNoCell && spent <= budget;
       offset = next[offset]) {
    const std::uint8_t* const at = letters + offset;
    [&]<std::size_t... kDirections>(std::index_sequence<kDirections...>) {
      ((starts += grid.MatchesToward<kDirections, kHasZero>(
            at, offset, kPitch != 0 ? StrideOf(kDirections, kPitch) : strides[kDirections], second,
            word, spent)),
       ...);
    }
    (std::make_index_sequence<kDirectionSteps.size()>{});
    spent += kDirectionSteps.size();
  }
  work = spent;
  if (spent > budget) return std::nullopt;
  return starts;
}

std::size_t CLetterChains::CountCellsOf(std::uint8_t letter) const {
  std::size_t cells = 0;
  for (std::uint32_t offset = m_firstCell[letter]; offset != kNoCell; offset = m_next[offset])
    ++cells;
  return cells;
}

std::size_t CLetterChains::CountLetters() const {
  return static_cast<std::size_t>(
      std::count_if(m_firstCell.begin(), m_firstCell.end(),
                    [](std::uint32_t first) { return first != kNoCell; }));
}

bool CLetterChains::KnowFewCells() {
  // Each letter's cells walked no further than to tell whether they are
  // few: a few hundred steps a grid, where counting every cell while
  // linking would cost two instructions a cell of every large grid.
  m_hasRareLetter = false;
  for (std::size_t letter = 0; letter < m_firstCell.size(); ++letter) {
    std::uint8_t cells = 0;
    for (std::uint32_t offset = m_firstCell[letter]; offset != kNoCell && cells <= kFewCells;
         offset = m_next[offset])
      ++cells;
    m_fewCells[letter] = cells;
    m_hasRareLetter = m_hasRareLetter || (cells != 0 && cells <= kFewCells);
  }
  m_fewCellsKnown = true;
  return m_hasRareLetter;
}

std::optional<std::size_t> CLetterChains::RareLetterOf(std::string_view word) {
  if (!HasRareLetter()) return std::nullopt;
  std::optional<std::size_t> rarest;
  std::uint32_t fewest = kFewCells + 1;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::uint32_t cells = m_fewCells[static_cast<std::uint8_t>(word[i])];
    // A letter no cell holds is left to the other ways, which soon find
    // nothing: it tells nothing of the grid.
    if (cells == 0 || cells >= fewest) continue;
    fewest = cells;
    rarest = i;
    if (cells == 1) break;
  }
  return rarest;
}

template <typename CVisit>
void CLetterChains::ForEachStartAround(const CBorderedGrid& grid, std::string_view word,
                                       std::size_t at, std::size_t& work,
                                       const CVisit& visit) const {
  const std::uint8_t* const letters = grid.m_letters.data();
  const auto back = static_cast<std::int32_t>(at);
  for (std::uint32_t offset = m_firstCell[static_cast<std::uint8_t>(word[at])]; offset != kNoCell;
       offset = m_next[offset]) {
    const CWordLocation cell = grid.LocationOf(offset, 0);
    for (std::size_t direction = 0; direction < kDirectionSteps.size(); ++direction) {
      const CDirectionStep& step = kDirectionSteps[direction];
      const std::int32_t column = cell.m_column - back * step.m_column;
      const std::int32_t row = cell.m_row - back * step.m_row;
      ++work;
      if (column < 0 || column >= grid.m_width || row < 0 || row >= grid.m_height ||
          !grid.Fits(word.size(), column, row, direction))
        continue;
      const std::uint32_t start = grid.CellOffset(column, row);
      if (letters[start] == static_cast<std::uint8_t>(word[0]) &&
          CBorderedGrid::TailMatches(letters + start, grid.m_strides[direction], word, work))
        visit(start, direction);
    }
  }
}

std::optional<CWordLocation> CLetterChains::ScanAround(const CBorderedGrid& grid,
                                                       std::string_view word, std::size_t at,
                                                       std::size_t& work) const {
  // The cells of the letter run in search order, but the starts they lead
  // to in the eight directions do not: the least of all is the first.
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  ForEachStartAround(grid, word, at, work, [&](std::uint32_t start, std::size_t direction) {
    firstRank = std::min(firstRank, start << 3 | static_cast<std::uint32_t>(direction));
  });
  if (firstRank == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return grid.LocationOfRank(firstRank);
}

void CLetterChains::ForStartsAfter(const CBorderedGrid& grid, std::string_view word,
                                   const CWordLocation& first, std::size_t& work,
                                   const std::function<bool(const CWordLocation&)>& visit) const {
  const std::uint8_t* const letters = grid.m_letters.data();
  const auto second = static_cast<std::uint8_t>(word[1]);
  const std::uint32_t firstOffset = grid.CellOffset(first.m_column, first.m_row);
  // The chain runs in search order: it is entered at the first place's
  // cell, where only the later directions are tried.
  for (std::uint32_t offset = firstOffset; offset != kNoCell; offset = m_next[offset]) {
    const std::uint8_t* const at = letters + offset;
    const std::size_t from =
        offset == firstOffset ? static_cast<std::size_t>(first.m_direction) + 1 : 0;
    for (std::size_t direction = from; direction < kDirectionSteps.size(); ++direction) {
      const std::ptrdiff_t stride = grid.m_strides[direction];
      ++work;
      if (at[stride] == second &&
          grid.MatchesFrom<false>(at, offset, direction, stride, word, work) &&
          !visit(grid.LocationOf(offset, direction)))
        return;
    }
  }
}

void CLetterChains::RanksAround(const CBorderedGrid& grid, std::string_view word, std::size_t at,
                                std::size_t& work, std::vector<std::uint32_t>& ranks) const {
  ranks.clear();
  ForEachStartAround(grid, word, at, work, [&](std::uint32_t start, std::size_t direction) {
    ranks.push_back(start << 3 | static_cast<std::uint32_t>(direction));
  });
  std::sort(ranks.begin(), ranks.end());
}

std::size_t CLetterChains::CountStartsAround(const CBorderedGrid& grid, std::string_view word,
                                             std::size_t at, std::size_t& work) const {
  std::size_t starts = 0;
  ForEachStartAround(grid, word, at, work, [&](std::uint32_t, std::size_t) { ++starts; });
  return starts;
}
