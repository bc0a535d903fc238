#include "puzzle/word_locator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/processor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
// The letter bits are also searched with AVX2 where the processor has it.
// Not with clang, which has no pragma to compile a function's lambdas
// for it.
#if PLEXARY_X86_GNU && !defined(__clang__)
#include <immintrin.h>
#define PLEXARY_WIDE_VECTORS 1
#endif
#endif

namespace {

constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;
// Sorting the starts costs about this many steps per start; trying them
// may cost as much before they are sorted.
constexpr std::size_t kWorkPerStart = 32;
constexpr std::size_t kNoBudget = std::numeric_limits<std::size_t>::max();
// The most bits of a start's group, so that the building keeps each
// start's group in two bytes: the largest grid a source holds (255 x 255)
// has about 2^19 starts and so 2^15 groups of about sixteen. Only a larger
// grid has larger groups.
constexpr int kMostHashBits = 16;
// A start of an index is its tag << kTagShift | its rank.
constexpr int kTagShift = 24;
constexpr std::uint32_t kRankMask = (std::uint32_t{1} << kTagShift) - 1;
// Starts after the last group's, which a whole block of starts read at
// the end of that group takes in.
constexpr std::size_t kStartSlack = 15;
// The most columns, and rows, of a grid whose letters come in by a single
// transposition, where the machine has SSE2.
constexpr std::int32_t kTransposedSide = 16;
// The length of a bordered column in every grid of up to 30 rows (this
// less the two of the border), the usual puzzle's: the searches of its
// words then step to a neighbour by distances known when compiling, which
// leaves them registers for the rest, and find a cell's column and row by
// a shift.
constexpr std::ptrdiff_t kFixedPitch = 32;
// A transposed grid's columns are then long enough for the sixteen bytes
// its copy writes from each column's first row on, the last one's too.
static_assert(kFixedPitch >= kTransposedSide + 2);

// The functions instance<1>() to instance<kCount>() give, in a table by
// count less one: a grid's function for its number of rows or columns is
// chosen once, rather than switched on in its loop.
template <std::size_t kCount, typename CInstance>
constexpr auto ByCount(CInstance instance) {
  return [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    return std::array{instance.template operator()<kIndex + 1>()...};
  }
  (std::make_index_sequence<kCount>{});
}

// The distance in the bordered grid from a letter to the next, by direction.
using CStrides = std::array<std::ptrdiff_t, 8>;

// The grid runs column after column, `pitch` bytes each.
constexpr std::ptrdiff_t StrideOf(std::size_t direction, std::ptrdiff_t pitch) {
  return kDirectionSteps[direction].m_column * pitch + kDirectionSteps[direction].m_row;
}

// The first kLetters letters read from `cell` (which holds `first`) on,
// one `stride` apart, as one number, the first letter in the low byte.
template <std::size_t kLetters>
std::uint32_t KeyAfter(std::uint8_t first, const std::uint8_t* cell, std::ptrdiff_t stride) {
  std::uint32_t key = first;
  for (std::size_t i = 1; i < kLetters; ++i)
    key |= static_cast<std::uint32_t>(cell[static_cast<std::ptrdiff_t>(i) * stride]) << (8 * i);
  return key;
}

std::uint32_t KeyOf(std::string_view word, std::size_t letters) {
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < letters; ++i)
    key |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(word[i])) << (8 * i);
  return key;
}

std::uint32_t GroupOf(std::uint32_t key, int bits) {
  return static_cast<std::uint32_t>((key * kHashFactor) >> (64 - bits));
}

// For each position from 0 to extent - 1 along one axis, the directions in
// which a key of keyLength letters stays within the extent.
std::vector<std::uint8_t> DirectionsAlong(std::int32_t extent, int CDirectionStep::*axis,
                                          std::size_t keyLength) {
  std::vector<std::uint8_t> directions(static_cast<std::size_t>(extent));
  for (std::int32_t position = 0; position < extent; ++position) {
    unsigned fitting = 0;
    for (std::size_t d = 0; d < kDirectionSteps.size(); ++d) {
      const std::int64_t keyEnd =
          position + static_cast<std::int64_t>(keyLength - 1) * (kDirectionSteps[d].*axis);
      if (keyEnd >= 0 && keyEnd < extent) fitting |= 1u << d;
    }
    directions[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(fitting);
  }
  return directions;
}

// How many positions along an extent a key of keyLength letters fits from,
// going `step` a letter.
std::size_t PositionsFitting(std::int32_t extent, int step, std::size_t keyLength) {
  const auto span = static_cast<std::int64_t>(keyLength - 1) * (step < 0 ? -step : step);
  return extent > span ? static_cast<std::size_t>(extent - span) : 0;
}

// Bits needed for the numbers 0 to count - 1.
int BitsBelow(std::int32_t count) {
  return static_cast<int>(std::bit_width(static_cast<std::uint32_t>(count - 1)));
}

// Calls `visit` with each slot of [begin, end) of `starts` whose tag is
// `wanted`, in order, until it returns true: the tags pass over most of a
// group without a look at the grid. Where the machine has SSE2 the tags
// of sixteen starts are compared at once; `starts` then holds kStartSlack
// more after the last group's.
template <typename CVisit>
void ForEachTagged(const std::uint32_t* starts, std::size_t begin, std::size_t end,
                   std::uint8_t wanted, const CVisit& visit) {
#if defined(__SSE2__)
  // Sixteen starts a step, about a group: their top bytes are gathered
  // into one vector, in order, and compared at once.
  constexpr std::size_t kBlock = 16;
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(wanted));
  const auto tagsOf = [starts](std::size_t from) {
    const auto load = [starts, from](std::size_t i) {
      const auto* at = reinterpret_cast<const __m128i*>(starts + from + 4 * i);
      return _mm_srli_epi32(_mm_loadu_si128(at), kTagShift);
    };
    return _mm_packus_epi16(_mm_packs_epi32(load(0), load(1)), _mm_packs_epi32(load(2), load(3)));
  };
  for (std::size_t block = begin; block < end; block += kBlock) {
    auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(tagsOf(block), pattern)));
    // The starts after the group belong to the next one, or to the slack.
    if (end - block < kBlock) found &= (1u << (end - block)) - 1;
    for (; found != 0; found &= found - 1)
      if (visit(block + static_cast<std::size_t>(std::countr_zero(found)))) return;
  }
#else
  for (std::size_t slot = begin; slot < end; ++slot)
    if (starts[slot] >> kTagShift == wanted && visit(slot)) return;
#endif
}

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
#endif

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

#if defined(__SSE2__)
// The side of the largest grid whose letters are also kept as bits: a
// column in 16 bits, sixteen columns in two vectors.
constexpr std::int32_t kBitsSide = 16;

// Cells as bits, a column a 16-bit lane, bit r of lane c for the cell of
// column c and row r: columns 0 to 7 in m_low, 8 to 15 in m_high. A bit's
// place, 16 * column + row, runs in search order.
struct CCellBits {
  __m128i m_low;
  __m128i m_high;
};

// The cells of `letter` among `bits`, each letter's sixteen columns after
// the last's.
const std::uint16_t* LetterBitsIn(const std::uint16_t* bits, char letter) {
  return bits + std::size_t{static_cast<std::uint8_t>(letter)} * kBitsSide;
}

CCellBits LoadCellBits(const std::uint16_t* columns) {
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(columns)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(columns + 8))};
}

bool NoCell(const CCellBits& cells) {
  const __m128i either = _mm_or_si128(cells.m_low, cells.m_high);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(either, _mm_setzero_si128())) == 0xFFFF;
}

// Moves each cell kColumn columns on.
template <int kColumn>
[[gnu::always_inline]] inline CCellBits ShiftColumns(CCellBits cells) {
  if constexpr (kColumn == 1) {
    cells.m_high = _mm_or_si128(_mm_slli_si128(cells.m_high, 2), _mm_srli_si128(cells.m_low, 14));
    cells.m_low = _mm_slli_si128(cells.m_low, 2);
  } else if constexpr (kColumn == -1) {
    cells.m_low = _mm_or_si128(_mm_srli_si128(cells.m_low, 2), _mm_slli_si128(cells.m_high, 14));
    cells.m_high = _mm_srli_si128(cells.m_high, 2);
  }
  return cells;
}

// Moves each cell kRow rows on.
template <int kRow>
[[gnu::always_inline]] inline CCellBits ShiftRows(CCellBits cells) {
  if constexpr (kRow == 1) {
    cells.m_low = _mm_slli_epi16(cells.m_low, 1);
    cells.m_high = _mm_slli_epi16(cells.m_high, 1);
  } else if constexpr (kRow == -1) {
    cells.m_low = _mm_srli_epi16(cells.m_low, 1);
    cells.m_high = _mm_srli_epi16(cells.m_high, 1);
  }
  return cells;
}

// Moves each cell one step in kDirection. A cell stepped off the grid's
// 16 x 16 falls off its lane or off the ends; one stepped off a smaller
// grid lands where no letter's bits are set.
template <std::size_t kDirection>
[[gnu::always_inline]] inline CCellBits StepCells(CCellBits cells) {
  return ShiftRows<kDirectionSteps[kDirection].m_row>(
      ShiftColumns<kDirectionSteps[kDirection].m_column>(cells));
}

// Where one step in kDirection from the cells `firsts` leads, given those
// cells a column to the right and a column to the left, which the steps
// of three directions each share.
template <std::size_t kDirection>
[[gnu::always_inline]] inline CCellBits FirstStep(const CCellBits& firsts, const CCellBits& right,
                                                  const CCellBits& left) {
  constexpr int kColumn = kDirectionSteps[kDirection].m_column;
  const CCellBits& moved = kColumn == 1 ? right : kColumn == -1 ? left : firsts;
  return ShiftRows<kDirectionSteps[kDirection].m_row>(moved);
}

CCellBits BothOf(const CCellBits& some, const CCellBits& others) {
  return {_mm_and_si128(some.m_low, others.m_low), _mm_and_si128(some.m_high, others.m_high)};
}

// The cells where `word` ends when read in kDirection, given `cells`, those
// where its first `read` letters end; false when there are none.
template <std::size_t kDirection>
[[gnu::always_inline]] inline bool EndsToward(CCellBits cells, std::size_t read,
                                              std::string_view word, const std::uint16_t* bits,
                                              CCellBits& ends) {
  for (std::size_t i = read; i < word.size(); ++i) {
    cells = BothOf(StepCells<kDirection>(cells), LoadCellBits(LetterBitsIn(bits, word[i])));
    if (NoCell(cells)) return false;
  }
  ends = cells;
  return true;
}

// The cells where a word's reading ends, as bits: sixteen columns of
// sixteen rows, a column two bytes.
using CEndBytes = std::array<std::uint8_t, 32>;

// Adds the starts of the ends in kDirection to `starts`, and takes the
// first of them in search order into `firstRank` if it comes first.
// `held` has a bit for each byte of `bytes` that is not zero.
template <std::size_t kDirection>
[[gnu::always_inline]] inline void TallyEnds(const CEndBytes& bytes, std::uint32_t held, int steps,
                                             std::size_t& starts, std::uint32_t& firstRank) {
  const int firstByte = std::countr_zero(held);
  const int end = firstByte * 8 + std::countr_zero(bytes[static_cast<std::size_t>(firstByte)]);
  // Mostly a bit or two: cheaper cleared one by one than counted by a
  // machine without a count instruction.
  for (; held != 0; held &= held - 1) {
    for (unsigned bit = bytes[static_cast<std::size_t>(std::countr_zero(held))]; bit != 0;
         bit &= bit - 1)
      ++starts;
  }
  // Each start lies the same distance back from its end, so the first
  // end gives the first start.
  constexpr int kPlaceStep =
      16 * kDirectionSteps[kDirection].m_column + kDirectionSteps[kDirection].m_row;
  const auto start = static_cast<std::uint32_t>(end - steps * kPlaceStep);
  firstRank = std::min(firstRank, start << 3 | static_cast<std::uint32_t>(kDirection));
}

// Sets the bit of each cell of `rows` rows of kColumns letters, one after
// the other from `letters` on, in the columns of `bits`, a letter's
// columns kBitsSide apart. The columns are known when compiling, as the
// rows are for LinkColumns, so that a cell costs a load, an address and
// an OR into memory.
template <std::size_t kColumns>
void MarkRows(const std::uint8_t* letters, std::uint16_t* bits, std::size_t rows) {
  for (std::size_t row = 0; row < rows; ++row, letters += kColumns) {
    const auto bit = static_cast<std::uint16_t>(1U << row);
    [&]<std::size_t... kColumn>(std::index_sequence<kColumn...>) {
      ((bits[std::size_t{letters[kColumn]} * kBitsSide + kColumn] |= bit), ...);
    }
    (std::make_index_sequence<kColumns>{});
  }
}

// MarkRows for each number of columns from 1 to kBitsSide.
constexpr auto kMarkRows =
    ByCount<kBitsSide>([]<std::size_t kColumns>() { return &MarkRows<kColumns>; });

// The lowest and the highest of `size` bytes.
std::pair<std::uint8_t, std::uint8_t> RangeOf(const std::uint8_t* bytes, std::size_t size) {
  if (size < sizeof(__m128i)) {
    const auto [lowest, highest] = std::minmax_element(bytes, bytes + size);
    return {*lowest, *highest};
  }
  // Whole vectors, the last one ending where the bytes do.
  __m128i lowest = _mm_set1_epi8(static_cast<char>(0xFF));
  __m128i highest = _mm_setzero_si128();
  for (std::size_t at = 0;; at += sizeof(__m128i)) {
    const std::size_t from = std::min(at, size - sizeof(__m128i));
    const __m128i some = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    lowest = _mm_min_epu8(lowest, some);
    highest = _mm_max_epu8(highest, some);
    if (from == size - sizeof(__m128i)) break;
  }
  alignas(16) std::array<std::uint8_t, 16> low;
  alignas(16) std::array<std::uint8_t, 16> high;
  _mm_store_si128(reinterpret_cast<__m128i*>(low.data()), lowest);
  _mm_store_si128(reinterpret_cast<__m128i*>(high.data()), highest);
  return {*std::min_element(low.begin(), low.end()), *std::max_element(high.begin(), high.end())};
}
#endif

}  // namespace

CWordLocator::CWordLocator(const CPuzzle& puzzle, CUse use) { Index(puzzle, use); }

#if defined(__SSE2__)
void CWordLocator::BuildLetterBits() {
  static_assert(alignof(__m128i) <= 16, "m_letterBits is aligned for the vector loads");
  if (m_letterBits.empty()) m_letterBits.resize(std::size_t{256} * kBitsSide);
  // Straight from the puzzle's rows: the bits need no copy of the grid.
  kMarkRows[static_cast<std::size_t>(m_width) - 1](m_source, m_letterBits.data(),
                                                   static_cast<std::size_t>(m_height));
  // The bits of the letters from the lowest to the highest are all that
  // need clearing for the next grid: a few hundred bytes, where clearing
  // them cell by cell would cost what setting them did.
  std::tie(m_bitsLowest, m_bitsHighest) = RangeOf(m_source, m_gridSize);
  m_bitsBuilt = true;
  m_bitsWordSize = 0;
  m_bitsStarts = 0;
}

void CWordLocator::ClearLetterBits() {
  std::fill(m_letterBits.begin() + m_bitsLowest * kBitsSide,
            m_letterBits.begin() + (m_bitsHighest + 1) * kBitsSide, std::uint16_t{0});
  m_bitsBuilt = false;
  m_bitsWordSize = 0;
  m_bitsStarts = 0;
}

bool CWordLocator::BeginBitsSearch(std::string_view word) {
  assert(m_bitsBuilt && word.size() >= 2);
  m_bitsStarts = 0;
  m_bitsWordSize = word.size();
  m_bitsFirstRank = kNoRank;
  // No word longer than the grid's side fits.
  return word.size() <= static_cast<std::size_t>(kBitsSide);
}

std::optional<CWordLocation> CWordLocator::LocateOnBits(std::string_view word) {
  if (!BeginBitsSearch(word)) return std::nullopt;
  const std::uint16_t* const bits = m_letterBits.data();
  const CCellBits firsts = LoadCellBits(LetterBitsIn(bits, word[0]));
  if (NoCell(firsts)) return std::nullopt;
  // The first start in search order: its cell's place, then its direction.
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  std::size_t starts = 0;
  const auto steps = static_cast<int>(word.size()) - 1;
  // The second letter in every direction first, where most directions end.
  const CCellBits seconds = LoadCellBits(LetterBitsIn(bits, word[1]));
  // And the third, in every direction before any is given up: a word
  // mostly reads in one direction alone by then, where after two letters
  // some others still do at random, so that the test of each direction
  // after them goes one way or the other in no order the processor could
  // learn.
  const bool third = word.size() >= 3;
  const CCellBits thirds = LoadCellBits(LetterBitsIn(bits, third ? word[2] : word[1]));
  const std::size_t read = third ? 3 : 2;
  const CCellBits right = ShiftColumns<1>(firsts);
  const CCellBits left = ShiftColumns<-1>(firsts);
  [&]<std::size_t... kDirections>(std::index_sequence<kDirections...>) {
    const auto toward =
        [&]<std::size_t kDirection>(std::integral_constant<std::size_t, kDirection>) {
          CCellBits cells = BothOf(FirstStep<kDirection>(firsts, right, left), seconds);
          if (third) cells = BothOf(StepCells<kDirection>(cells), thirds);
          if (NoCell(cells)) return;
          CCellBits ends;
          if (!EndsToward<kDirection>(cells, read, word, bits, ends)) return;
          // The bytes that hold an end, mostly one, found without a loop.
          alignas(16) CEndBytes bytes;
          _mm_store_si128(reinterpret_cast<__m128i*>(bytes.data()), ends.m_low);
          _mm_store_si128(reinterpret_cast<__m128i*>(bytes.data() + 16), ends.m_high);
          const __m128i zero = _mm_setzero_si128();
          const auto emptyLow =
              static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(ends.m_low, zero)));
          const auto emptyHigh =
              static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(ends.m_high, zero)));
          TallyEnds<kDirection>(bytes, ~(emptyLow | emptyHigh << 16), steps, starts, firstRank);
        };
    (toward(std::integral_constant<std::size_t, kDirections>{}), ...);
  }
  (std::make_index_sequence<kDirectionSteps.size()>{});
  return NoteBitsFound(starts, firstRank);
}

std::optional<CWordLocation> CWordLocator::NoteBitsFound(std::size_t starts,
                                                         std::uint32_t firstRank) {
  m_bitsStarts = starts;
  if (starts == 0) return std::nullopt;
  m_bitsFirstRank = firstRank;
  const std::uint32_t place = firstRank >> 3;
  return CWordLocation{static_cast<int>(place >> 4), static_cast<int>(place & 15),
                       static_cast<int>(firstRank & 7)};
}

#if PLEXARY_WIDE_VECTORS
// The same search as LocateOnBits, step by step, each step on all sixteen
// columns at once. Compiled for AVX2 as a whole, lambdas and all, which
// only a pragma gives: the narrow search must not be, as it runs where
// AVX2 does not.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

using CWideCells = __m256i;

CWideCells LoadWideCells(const std::uint16_t* columns) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns));
}

bool NoWideCell(CWideCells cells) { return _mm256_testz_si256(cells, cells) != 0; }

// As ShiftColumns: a column is two bytes, and the halves of the vector
// are joined by a copy of the half that lends its edge.
template <int kColumn>
[[gnu::always_inline]] inline CWideCells ShiftWideColumns(CWideCells cells) {
  if constexpr (kColumn == 1) {
    return _mm256_alignr_epi8(cells, _mm256_permute2x128_si256(cells, cells, 0x08), 14);
  } else if constexpr (kColumn == -1) {
    return _mm256_alignr_epi8(_mm256_permute2x128_si256(cells, cells, 0x81), cells, 2);
  } else {
    return cells;
  }
}

template <int kRow>
[[gnu::always_inline]] inline CWideCells ShiftWideRows(CWideCells cells) {
  if constexpr (kRow == 1) {
    return _mm256_slli_epi16(cells, 1);
  } else if constexpr (kRow == -1) {
    return _mm256_srli_epi16(cells, 1);
  } else {
    return cells;
  }
}

template <std::size_t kDirection>
[[gnu::always_inline]] inline CWideCells StepWideCells(CWideCells cells) {
  return ShiftWideRows<kDirectionSteps[kDirection].m_row>(
      ShiftWideColumns<kDirectionSteps[kDirection].m_column>(cells));
}

}  // namespace

std::optional<CWordLocation> CWordLocator::LocateOnWideBits(std::string_view word) {
  if (!BeginBitsSearch(word)) return std::nullopt;
  const std::uint16_t* const bits = m_letterBits.data();
  const CWideCells firsts = LoadWideCells(LetterBitsIn(bits, word[0]));
  if (NoWideCell(firsts)) return std::nullopt;
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  std::size_t starts = 0;
  const auto steps = static_cast<int>(word.size()) - 1;
  // The second and third letters in every direction first, as there.
  const CWideCells seconds = LoadWideCells(LetterBitsIn(bits, word[1]));
  const bool third = word.size() >= 3;
  const CWideCells thirds = LoadWideCells(LetterBitsIn(bits, third ? word[2] : word[1]));
  const std::size_t read = third ? 3 : 2;
  const CWideCells right = ShiftWideColumns<1>(firsts);
  const CWideCells left = ShiftWideColumns<-1>(firsts);
  [&]<std::size_t... kDirections>(std::index_sequence<kDirections...>) {
    const auto toward =
        [&]<std::size_t kDirection>(std::integral_constant<std::size_t, kDirection>) {
          constexpr int kColumn = kDirectionSteps[kDirection].m_column;
          const CWideCells moved = kColumn == 1 ? right : kColumn == -1 ? left : firsts;
          CWideCells cells =
              _mm256_and_si256(ShiftWideRows<kDirectionSteps[kDirection].m_row>(moved), seconds);
          if (third) cells = _mm256_and_si256(StepWideCells<kDirection>(cells), thirds);
          if (NoWideCell(cells)) return;
          for (std::size_t i = read; i < word.size(); ++i) {
            cells = _mm256_and_si256(StepWideCells<kDirection>(cells),
                                     LoadWideCells(LetterBitsIn(bits, word[i])));
            if (NoWideCell(cells)) return;
          }
          alignas(32) CEndBytes bytes;
          _mm256_store_si256(reinterpret_cast<__m256i*>(bytes.data()), cells);
          const auto empty = static_cast<std::uint32_t>(
              _mm256_movemask_epi8(_mm256_cmpeq_epi8(cells, _mm256_setzero_si256())));
          TallyEnds<kDirection>(bytes, ~empty, steps, starts, firstRank);
        };
    (toward(std::integral_constant<std::size_t, kDirections>{}), ...);
  }
  (std::make_index_sequence<kDirectionSteps.size()>{});
  return NoteBitsFound(starts, firstRank);
}

#pragma GCC pop_options
#endif

std::optional<CWordLocation> CWordLocator::LocateOnAnyBits(std::string_view word) {
#if PLEXARY_WIDE_VECTORS
  if (m_wideVectors) return LocateOnWideBits(word);
#endif
  return LocateOnBits(word);
}
#endif

bool CWordLocator::WideVectorsRun() {
#if PLEXARY_WIDE_VECTORS
  return ProcessorHasAvx2();
#else
  return false;
#endif
}

#if defined(__SSE2__)
// The letters of a grid of up to kTransposedSide x kTransposedSide, copied
// in a few steps, then linked.
[[gnu::always_inline]] inline void CWordLocator::CopyAndLink() {
  const std::size_t bordered =
      (static_cast<std::size_t>(m_width) + 2) * static_cast<std::size_t>(m_pitch);
  m_letters.assign(bordered, 0);
  CopyColumns(m_source, m_gridSize, static_cast<std::size_t>(m_width),
              static_cast<std::size_t>(m_height), m_letters.data() + m_pitch + 1, m_pitch);
  m_next.resize(bordered);
  m_firstCell.fill(kNoCell);
  kLinkColumns[static_cast<std::size_t>(m_height) - 1](
      m_letters.data(), m_next.data(), m_firstCell.data(), CellOffset(0, 0),
      static_cast<std::size_t>(m_width), static_cast<std::size_t>(m_pitch));
  m_chainsBuilt = true;
}
#endif

void CWordLocator::Index(const CPuzzle& puzzle, CUse use) {
#if defined(__SSE2__)
  if (m_bitsBuilt) ClearLetterBits();
#endif
  m_source = puzzle.m_grid.data();
  m_gridSize = puzzle.m_grid.size();
  m_width = puzzle.m_width;
  m_height = puzzle.m_height;
  const std::ptrdiff_t pitch =
      std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(puzzle.m_height) + 2, kFixedPitch);
  // Mostly the last grid's, as every grid of up to 30 rows has.
  if (pitch != m_pitch) {
    m_pitch = pitch;
    for (std::size_t direction = 0; direction < m_strides.size(); ++direction)
      m_strides[direction] = StrideOf(direction, m_pitch);
  }
  m_rowBits = BitsBelow(puzzle.m_height);
  const std::size_t bordered =
      (static_cast<std::size_t>(m_width) + 2) * static_cast<std::size_t>(m_pitch);
  m_ranksFit = BitsBelow(puzzle.m_width) + BitsBelow(puzzle.m_height) + 3 <= 32 &&
               bordered <= std::numeric_limits<std::uint32_t>::max() / 8;
  for (CSequenceIndex& index : m_sequences) {
    index.m_built = false;
    index.m_tried = 0;
    // Building visits each start twice; once scans have tried that many
    // starts, building can at most double what was spent, and from then on
    // a word costs about its length.
    index.m_buildAt = 2 * m_gridSize * kDirectionSteps.size();
  }
  m_suffixes.Forget();
  m_notAtLetterCells = false;
  m_work = 0;
  m_wordsRun = {};
  m_countWork = 0;
  // A start of an index keeps its rank in kTagShift bits.
  m_startsFit = m_ranksFit && bordered <= (std::size_t{1} << (kTagShift - 3));
  m_workBudget = m_ranksFit ? kWorkPerStart * m_gridSize * kDirectionSteps.size() : kNoBudget;

#if defined(__SSE2__)
  static_assert(kBitsSide == kTransposedSide);
  if (m_width <= kTransposedSide && m_height <= kTransposedSide) {
    // The usual puzzle: its letters copied in a few steps, then linked or,
    // where its words are counted, kept as bits, which serve every word of
    // a source; the cells are then linked only for a word they do not.
    assert(m_pitch == kFixedPitch);
    if (use == CUse::kSearchAndCount) {
      BuildLetterBits();
      m_chainsBuilt = false;
      m_notAtLetterCells = true;
    } else {
      CopyAndLink();
    }
    return;
  }
#else
  static_cast<void>(use);
#endif
  // Column after column, so that a cell's offset is its place in search
  // order; linked from the last cell backwards, so that each letter's
  // chain comes out in search order.
  m_next.resize(bordered);
  m_firstCell.fill(kNoCell);
  std::uint32_t* const next = m_next.data();
  m_chainsBuilt = true;
  m_letters.assign(bordered, 0);
  std::uint8_t* const letters = m_letters.data();
  const auto width = static_cast<std::size_t>(m_width);
  for (std::int32_t column = m_width - 1; column >= 0; --column) {
    auto offset = static_cast<std::size_t>(CellPointer(column, m_height - 1) - letters);
    const std::size_t end = offset - static_cast<std::size_t>(m_height);
    const std::uint8_t* from = m_source + static_cast<std::size_t>(m_height - 1) * width +
                               static_cast<std::size_t>(column);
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

void CWordLocator::LinkCells() {
#if defined(__SSE2__)
  // Only a grid kept as bits comes here, the first time a word needs its
  // letters otherwise.
  CopyAndLink();
#else
  // Every grid is linked as it is indexed.
  assert(m_chainsBuilt);
#endif
}

std::size_t CWordLocator::WordsWorthAnIndex() const {
  // Below this many cells the scans of all the words a source could hold
  // cost less than a look at the lines ahead.
  constexpr std::size_t kCellsWorthAsking = 4096;
  if (!m_startsFit || m_gridSize < kCellsWorthAsking) return 0;
  // A grid that large is never kept as bits.
  assert(m_chainsBuilt);
  const auto letters =
      static_cast<std::size_t>(std::count_if(m_firstCell.begin(), m_firstCell.end(),
                                             [](std::uint32_t first) { return first != kNoCell; }));
  return 4 * letters;
}

bool CWordLocator::IsFor(const CPuzzle& puzzle) const {
  return puzzle.m_width == m_width && puzzle.m_height == m_height &&
         puzzle.m_grid.size() == m_gridSize && puzzle.m_grid.data() == m_source;
}

const std::uint8_t* CWordLocator::CellPointer(std::int32_t column, std::int32_t row) const {
  return m_letters.data() + (static_cast<std::ptrdiff_t>(column) + 1) * m_pitch + row + 1;
}

bool CWordLocator::Fits(std::size_t letters, std::int32_t column, std::int32_t row,
                        std::size_t direction) const {
  const CDirectionStep& step = kDirectionSteps[direction];
  const auto last = static_cast<std::int64_t>(letters) - 1;
  const std::int64_t lastColumn = column + last * step.m_column;
  const std::int64_t lastRow = row + last * step.m_row;
  return lastColumn >= 0 && lastColumn < m_width && lastRow >= 0 && lastRow < m_height;
}

bool CWordLocator::TailMatches(const std::uint8_t* cell, std::ptrdiff_t stride,
                               std::string_view word, std::size_t& work) {
  // The caller has checked that the word fits, so no step leaves the grid.
  for (std::size_t i = 1; i < word.size(); ++i) {
    cell += stride;
    if (*cell != static_cast<std::uint8_t>(word[i])) {
      work += i;
      return false;
    }
  }
  work += word.size();
  return true;
}

CWordLocation CWordLocator::LocationOf(std::uint32_t offset, std::size_t direction) const {
  return LocationIn(offset, direction, m_pitch);
}

CWordLocation CWordLocator::LocationIn(std::uint32_t offset, std::size_t direction,
                                       std::ptrdiff_t pitch) {
  const auto length = static_cast<std::uint32_t>(pitch);
  return {static_cast<int>(offset / length) - 1, static_cast<int>(offset % length) - 1,
          static_cast<int>(direction)};
}

// Whether `word`, whose first two letters are at `at` (`offset`) and one
// step in `direction` from it, goes on with the rest of its letters. A
// word without a zero byte needs no check that it fits: a path leaving
// the grid meets the zero border first, which no letter of it matches.
template <bool kHasZero>
bool CWordLocator::MatchesFrom(const std::uint8_t* at, std::uint32_t offset, std::size_t direction,
                               std::ptrdiff_t stride, std::string_view word,
                               std::size_t& work) const {
  if constexpr (kHasZero) {
    const CWordLocation start = LocationOf(offset, direction);
    if (!Fits(word.size(), start.m_column, start.m_row, direction)) return false;
  }
  return TailMatches(at, stride, word, work);
}

// Whether `word`, whose first letter is at `at` (`offset`), goes on in
// direction kDirection with `second` and the rest of its letters. The
// direction is known when compiling, so the neighbour is read at a fixed
// distance from the column before, this one or the next.
template <std::size_t kDirection, bool kHasZero>
bool CWordLocator::MatchesToward(const std::uint8_t* at, std::uint32_t offset, std::ptrdiff_t pitch,
                                 std::uint8_t second, std::string_view word,
                                 std::size_t& work) const {
  const std::ptrdiff_t stride = StrideOf(kDirection, pitch);
  // The neighbour first: it rarely matches, which makes the branch easy to
  // predict, and the border makes it safe to read.
  if (at[stride] != second) return false;
  return MatchesFrom<kHasZero>(at, offset, kDirection, stride, word, work);
}

template <bool kHasZero, std::ptrdiff_t kPitch>
[[gnu::always_inline]] inline std::optional<CWordLocation> CWordLocator::ScanLetterCells(
    std::string_view word, std::size_t& tried, std::size_t& work, std::size_t budget,
    bool& gaveUp) const {
  // Kept in locals: a store through `work` could otherwise stand for a
  // change of any member, which would then be read again at every cell.
  const std::uint8_t* const letters = m_letters.data();
  const std::uint32_t* const next = m_next.data();
  const std::ptrdiff_t pitch = kPitch != 0 ? kPitch : m_pitch;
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
      return ((MatchesToward<kDirections, kHasZero>(at, offset, pitch, second, word, spent) &&
               ((direction = kDirections), true)) ||
              ...);
    }
    (std::make_index_sequence<kDirectionSteps.size()>{});
    if (matched) {
      found = LocationIn(offset, direction, pitch);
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

// Calls visit(at, *at, stride, rank) for each start from which a key fits, in
// search order. A direction fits from a cell when it fits along the
// columns from the cell's column and along the rows from its row, as the
// two tables say; away from the edges all eight do, and those cells are
// visited with each direction known when compiling.
template <typename CVisit>
void CWordLocator::ForEachStart(const std::vector<std::uint8_t>& columnDirections,
                                const std::vector<std::uint8_t>& rowDirections,
                                CVisit&& visit) const {
  // Everything the visits read is copied in, so that no store into the
  // index can stand for a change of it.
  const std::uint8_t* const columns = columnDirections.data();
  const std::uint8_t* const rows = rowDirections.data();
  const std::int32_t width = m_width;
  const std::int32_t height = m_height;
  const std::ptrdiff_t pitch = m_pitch;
  const std::uint8_t* const letters = m_letters.data();
  const CStrides strides = m_strides;
  for (std::int32_t column = 0; column < width; ++column) {
    const unsigned fromColumn = columns[column];
    const std::uint8_t* at = letters + (static_cast<std::ptrdiff_t>(column) + 1) * pitch + 1;
    for (std::int32_t row = 0; row < height; ++row, ++at) {
      const unsigned fitting = fromColumn & rows[row];
      const auto rank = static_cast<std::uint32_t>(at - letters) << 3;
      // Read once for all the directions: a store of a visit could
      // otherwise stand for a change of it.
      const std::uint8_t letter = *at;
      if (fitting == 0xFF) {
        [&]<std::size_t... kDirections>(std::index_sequence<kDirections...>) {
          (visit(at, letter, StrideOf(kDirections, pitch), rank | kDirections), ...);
        }
        (std::make_index_sequence<kDirectionSteps.size()>{});
        continue;
      }
      for (unsigned directions = fitting; directions != 0; directions &= directions - 1) {
        const auto d = static_cast<unsigned>(std::countr_zero(directions));
        visit(at, letter, strides[d], rank | d);
      }
    }
  }
}

template <std::size_t kKeyLength>
void CWordLocator::Build(CSequenceIndex& index) {
  const std::vector<std::uint8_t> columnDirections =
      DirectionsAlong(m_width, &CDirectionStep::m_column, kKeyLength);
  const std::vector<std::uint8_t> rowDirections =
      DirectionsAlong(m_height, &CDirectionStep::m_row, kKeyLength);
  std::size_t starts = 0;
  for (const CDirectionStep& step : kDirectionSteps) {
    starts += PositionsFitting(m_width, step.m_column, kKeyLength) *
              PositionsFitting(m_height, step.m_row, kKeyLength);
  }

  // About sixteen starts a group keeps the group table small enough to
  // stay in the cache while it is filled; the tags of a group lie side by
  // side and refuse most of its starts without a look at the grid.
  index.m_hashBits = std::clamp(static_cast<int>(std::bit_width(starts)) - 4, 1,
                                std::min(static_cast<int>(8 * kKeyLength), kMostHashBits));
  index.m_groupEnds.assign((std::size_t{1} << index.m_hashBits) + 2, 0);
  index.m_starts.Resize(starts + kStartSlack);
  std::fill_n(index.m_starts.data() + starts, kStartSlack, std::uint32_t{0});
  // The group of each start, in the order of the visits, so that the
  // second visit need not hash again.
  index.m_groupOf.Resize(starts);

  const int hashBits = index.m_hashBits;
  // Counting into the slot two ahead of each group, then placing each
  // start at the slot one ahead, leaves group g at [ends[g], ends[g + 1]),
  // its starts in the order they were visited: search order.
  std::uint32_t* const ends = index.m_groupEnds.data();
  std::uint16_t* groupOf = index.m_groupOf.data();
  ForEachStart(columnDirections, rowDirections,
               [ends, &groupOf, hashBits](const std::uint8_t* at, std::uint8_t letter,
                                          std::ptrdiff_t stride, std::uint32_t) {
                 const std::uint32_t group =
                     GroupOf(KeyAfter<kKeyLength>(letter, at, stride), hashBits);
                 *groupOf++ = static_cast<std::uint16_t>(group);
                 ++ends[group + 2];
               });
  for (std::size_t g = 2; g < index.m_groupEnds.size(); ++g) ends[g] += ends[g - 1];
  std::uint32_t* const entries = index.m_starts.data();
  const std::uint16_t* group = index.m_groupOf.data();
  // The tag is the letter after the key, or the border's zero where the
  // grid ends first: a key that fits ends at most one step from the border.
  ForEachStart(columnDirections, rowDirections,
               [ends, entries, &group](const std::uint8_t* at, std::uint8_t, std::ptrdiff_t stride,
                                       std::uint32_t rank) {
                 const std::uint32_t slot = ends[*group++ + 1]++;
                 const std::uint8_t tag = at[static_cast<std::ptrdiff_t>(kKeyLength) * stride];
                 entries[slot] = std::uint32_t{tag} << kTagShift | rank;
               });
  index.m_built = true;
}

// Inline in Locate, whose every search of a large grid comes here: a call
// costs a good part of a look-up.
template <std::size_t kKeyLength>
[[gnu::always_inline]] inline std::optional<CWordLocation> CWordLocator::LookUp(
    const CSequenceIndex& index, std::string_view word, bool hasZero, std::size_t& work,
    std::size_t budget, bool& gaveUp) const {
  const std::uint32_t group = GroupOf(KeyOf(word, kKeyLength), index.m_hashBits);
  // Kept in locals, as in ScanLetterCells; a start is tried here rather
  // than by MatchesAt, which a call would cost more than most tries.
  const std::uint32_t* const entries = index.m_starts.data();
  const std::uint8_t* const letters = m_letters.data();
  const std::ptrdiff_t* const strides = m_strides.data();
  const auto first = static_cast<std::uint8_t>(word[0]);
  std::size_t spent = work;
  const auto tries = [&](std::size_t slot) {
    const std::uint32_t rank = entries[slot] & kRankMask;
    const std::uint8_t* const at = letters + (rank >> 3);
    ++spent;
    // Starts of other keys share the group: the first letter tells most.
    if (*at != first) return false;
    // A zero byte of the word matches the border, so such a word must fit
    // before its letters are followed.
    if (hasZero) {
      const CWordLocation start = LocationOfRank(rank);
      if (!Fits(word.size(), start.m_column, start.m_row, static_cast<std::size_t>(rank & 7)))
        return false;
    }
    return TailMatches(at, strides[rank & 7], word, spent);
  };
  const std::size_t begin = index.m_groupEnds[group];
  const std::size_t end = index.m_groupEnds[group + 1];
  std::optional<CWordLocation> found;
  // Tries the start at `slot`: true once the search is over, the word
  // found or the budget spent.
  const auto settles = [&](std::size_t slot) {
    if (tries(slot)) {
      found = LocationOfRank(entries[slot] & kRankMask);
      return true;
    }
    if (spent > budget) {
      gaveUp = true;
      return true;
    }
    return false;
  };
  if (word.size() == kKeyLength) {
    // A word no longer than the key matches whatever follows it.
    for (std::size_t slot = begin; slot < end && !settles(slot); ++slot) {
    }
  } else {
    ForEachTagged(entries, begin, end, static_cast<std::uint8_t>(word[kKeyLength]), settles);
  }
  work = spent;
  return found;
}

CWordLocation CWordLocator::LocationOfRank(std::uint32_t rank) const {
  return LocationOf(rank >> 3, rank & 7);
}

CWordLocation CWordLocator::LocationOfSortedRank(std::uint32_t rank) const {
  const std::uint32_t rowMask = (std::uint32_t{1} << m_rowBits) - 1;
  return {static_cast<int>(rank >> 3 >> m_rowBits), static_cast<int>((rank >> 3) & rowMask),
          static_cast<int>(rank & 7)};
}

// Whether `word` reads from the start of rank `rank`; adds what the look
// cost to `work`. Only a word holding a zero byte can match the border, so
// only such a word is checked for fitting.
bool CWordLocator::MatchesAt(std::uint32_t rank, std::string_view word, bool hasZero,
                             std::size_t& work) const {
  const std::uint32_t offset = rank >> 3;
  const std::size_t direction = rank & 7;
  const std::uint8_t* at = m_letters.data() + offset;
  ++work;
  if (*at != static_cast<std::uint8_t>(word[0])) return false;
  if (hasZero) {
    const CWordLocation start = LocationOf(offset, direction);
    if (!Fits(word.size(), start.m_column, start.m_row, direction)) return false;
  }
  return TailMatches(at, m_strides[direction], word, work);
}

// Sorting a large grid's starts takes the most memory of a conversion,
// and from then on they serve every word a source can give (one without a
// zero byte), so the indexes give their storage back first; a word with a
// zero byte is searched at its letter cells again, or builds them anew.
void CWordLocator::SortStarts() {
  for (CSequenceIndex& index : m_sequences) {
    index.m_built = false;
    index.m_groupEnds = {};
    index.m_starts.Release();
    index.m_groupOf.Release();
  }
  m_suffixes.Build(m_source, m_width, m_height, m_rowBits);
  m_notAtLetterCells = true;
}

std::optional<CWordLocation> CWordLocator::FromSortedStarts(std::string_view word) const {
  const auto rank = m_suffixes.FirstRank(word);
  if (!rank) return std::nullopt;
  return LocationOfSortedRank(*rank);
}

bool CWordLocator::HoldsZero(std::string_view word, CZeroBytes zeroBytes) {
  const auto holds = [word] { return std::memchr(word.data(), '\0', word.size()) != nullptr; };
  if (zeroBytes == CZeroBytes::kNone) {
    assert(!holds());
    return false;
  }
  return holds();
}

std::optional<CWordLocation> CWordLocator::Locate(std::string_view word, CZeroBytes zeroBytes) {
  // Most words of a source of small puzzles are searched here: a line
  // holds no zero byte, and a small grid is searched at its letter cells.
  // The other ways are kept apart, so that these searches do not pay for
  // what those keep at hand, and the checks come first, so that a word
  // searched another way costs no more than a jump.
  if (word.size() < 2 || zeroBytes != CZeroBytes::kNone || m_notAtLetterCells) {
#if defined(__SSE2__)
    if (m_bitsBuilt && word.size() >= 2 && zeroBytes == CZeroBytes::kNone)
      return LocateOnAnyBits(word);
#endif
    return LocateOtherwise(word, zeroBytes);
  }
  assert(!m_suffixes.Built() && m_chainsBuilt);
  assert(!HoldsZero(word, zeroBytes));
  CSequenceIndex& index = m_sequences[std::min(word.size(), kLongestKey) - 2];
  if (index.m_built) return LocateInIndex(index, word, false, m_workBudget);
  if (m_pitch != kFixedPitch || (m_startsFit && index.m_tried >= index.m_buildAt))
    return LocateOtherwise(word, zeroBytes);
  std::size_t tried = 0;
  bool gaveUp = false;
  const std::optional<CWordLocation> found =
      ScanLetterCells<false, kFixedPitch>(word, tried, m_work, m_workBudget, gaveUp);
  index.m_tried += tried;
  if (gaveUp) return FromStartsSorted(word);
  return found;
}

// In line: a call of its own, which only reads, could be left out as doing nothing.
[[gnu::always_inline]] inline void CWordLocator::AskAheadAfter(const CSequenceIndex& index,
                                                               std::string_view word) const {
  // As numbers: the word may lie in another object than the run.
  const auto at = reinterpret_cast<std::uintptr_t>(word.data());
  const auto runBegin = reinterpret_cast<std::uintptr_t>(m_wordsRun.data());
  const std::uintptr_t runEnd = runBegin + m_wordsRun.size();
  // The word's line feed (after a CR, perhaps) and the key of the line
  // after it must lie in the run.
  if (at < runBegin || at > runEnd || runEnd - at < word.size() + 2 + kLongestKey) return;
  const char* next = word.data() + word.size();
  next += *next == '\r' ? 2 : 1;
  // Whatever the line holds: a look-up asked for in vain costs nothing.
  const std::uint32_t group = GroupOf(KeyOf({next, kLongestKey}, kLongestKey), index.m_hashBits);
  // The group's place is waited for here, its starts only asked for: most
  // groups take a cache line or two.
  const std::uint32_t* const starts = index.m_starts.data() + index.m_groupEnds[group];
  __builtin_prefetch(starts);
  __builtin_prefetch(starts + 16);
}

std::optional<CWordLocation> CWordLocator::FromStartsSorted(std::string_view word) {
  SortStarts();
  return FromSortedStarts(word);
}

std::optional<CWordLocation> CWordLocator::LocateOtherwise(std::string_view word,
                                                           CZeroBytes zeroBytes) {
  if (word.empty()) return CWordLocation{0, 0, 0};
  if (!m_chainsBuilt) LinkCells();
  if (word.size() == 1) {
    const std::uint32_t first = m_firstCell[static_cast<std::uint8_t>(word[0])];
    if (first == kNoCell) return std::nullopt;
    return LocationOf(first, 0);
  }
  // The sorted starts end each line in a zero byte, so a word that holds
  // one is never looked up there; no source gives such a word.
  const bool hasZero = HoldsZero(word, zeroBytes);
  if (m_suffixes.Built() && !hasZero) return FromSortedStarts(word);
  const std::size_t budget = hasZero ? kNoBudget : m_workBudget;
  bool gaveUp = false;
  const std::size_t letters = std::min(word.size(), kLongestKey);
  CSequenceIndex& index = m_sequences[letters - 2];
  if (index.m_built || (m_startsFit && index.m_tried >= index.m_buildAt)) {
    if (!index.m_built) {
      if (letters == 2) {
        Build<2>(index);
      } else {
        Build<3>(index);
      }
    }
    return LocateInIndex(index, word, hasZero, budget);
  }
  std::size_t tried = 0;
  const std::optional<CWordLocation> found =
      hasZero ? ScanLetterCells<true, 0>(word, tried, m_work, budget, gaveUp)
              : ScanLetterCells<false, 0>(word, tried, m_work, budget, gaveUp);
  index.m_tried += tried;
  if (gaveUp) return FromStartsSorted(word);
  return found;
}

std::optional<CWordLocation> CWordLocator::LocateInIndex(const CSequenceIndex& index,
                                                         std::string_view word, bool hasZero,
                                                         std::size_t budget) {
  // Mostly words of 3 letters or more follow, looked up by 3.
  if (const CSequenceIndex& next = m_sequences[kLongestKey - 2]; next.m_built)
    AskAheadAfter(next, word);
  bool gaveUp = false;
  const std::optional<CWordLocation> found =
      word.size() == 2 ? LookUp<2>(index, word, hasZero, m_work, budget, gaveUp)
                       : LookUp<3>(index, word, hasZero, m_work, budget, gaveUp);
  if (gaveUp) return FromStartsSorted(word);
  return found;
}

std::size_t CWordLocator::CountPlacesOtherwise(std::string_view word, const CWordLocation& first,
                                               CZeroBytes zeroBytes) {
  std::size_t starts = 0;
#if defined(__SSE2__)
  if (m_bitsBuilt && word.size() >= 2 && zeroBytes == CZeroBytes::kNone) {
    // Mostly the word just searched, whose starts are known: as long as
    // the one searched last, with the same first place, it is that word.
    if (m_bitsWordSize != word.size() || m_bitsFirstRank != RankOnBits(first))
      LocateOnAnyBits(word);
    starts = m_bitsStarts;
  } else {
    starts = CountOtherwise(word, first, zeroBytes);
  }
#else
  starts = CountOtherwise(word, first, zeroBytes);
#endif
  if (word.size() <= 1) return starts;
  // A word of two letters or more that reads the same backwards is read
  // from both its ends, so a single start is no such word.
  if (starts <= 1) return starts;
  const bool palindrome = std::equal(word.begin(), word.begin() + word.size() / 2, word.rbegin());
  // Each place of a palindrome is also read from its other end.
  return palindrome ? starts / 2 : starts;
}

std::size_t CWordLocator::CountOtherwise(std::string_view word, const CWordLocation& first,
                                         CZeroBytes zeroBytes) {
  if (!m_chainsBuilt) LinkCells();
  if (word.size() <= 1) return word.empty() ? 1 : CountCellsOf(static_cast<std::uint8_t>(word[0]));
  return CountStarts(word, first, HoldsZero(word, zeroBytes));
}

std::size_t CWordLocator::CountCellsOf(std::uint8_t letter) const {
  std::size_t cells = 0;
  for (std::uint32_t offset = m_firstCell[letter]; offset != kNoCell; offset = m_next[offset])
    ++cells;
  return cells;
}

template <std::size_t kKeyLength>
std::size_t CWordLocator::CountInGroup(const CSequenceIndex& index, std::string_view word,
                                       bool hasZero, const CWordLocation& first) {
  const std::uint32_t group = GroupOf(KeyOf(word, kKeyLength), index.m_hashBits);
  // The group runs in search order: the first place is known to match, and
  // no start before it does.
  const std::uint32_t firstRank =
      CellOffset(first.m_column, first.m_row) << 3 | static_cast<std::uint32_t>(first.m_direction);
  std::size_t starts = 0;
  const auto tryStart = [&](std::size_t slot) {
    const std::uint32_t rank = index.m_starts[slot] & kRankMask;
    if (rank <= firstRank) {
      starts += rank == firstRank;
      return;
    }
    if (MatchesAt(rank, word, hasZero, m_countWork)) ++starts;
  };
  const std::size_t begin = index.m_groupEnds[group];
  const std::size_t end = index.m_groupEnds[group + 1];
  if (word.size() == kKeyLength) {
    for (std::size_t slot = begin; slot < end; ++slot) tryStart(slot);
    return starts;
  }
  // As in LookUp, the tags pass over most of the group without a look at
  // the grid.
  ForEachTagged(index.m_starts.data(), begin, end, static_cast<std::uint8_t>(word[kKeyLength]),
                [&](std::size_t slot) {
                  tryStart(slot);
                  return false;
                });
  return starts;
}

[[gnu::always_inline]] inline std::size_t CWordLocator::CountStarts(std::string_view word,
                                                                    const CWordLocation& first,
                                                                    bool hasZero) {
  if (m_suffixes.Built() && !hasZero) return m_suffixes.CountStarts(word);
  const std::size_t letters = std::min(word.size(), kLongestKey);
  CSequenceIndex& index = m_sequences[letters - 2];
  if (index.m_built) {
    const std::size_t starts = letters == 2 ? CountInGroup<2>(index, word, hasZero, first)
                                            : CountInGroup<3>(index, word, hasZero, first);
    // A grid that defeats the index costs the counts what it costs the
    // searches, and is sorted for the counts as it is for them.
    if (!hasZero && m_countWork > m_workBudget) SortStarts();
    return starts;
  }
  const std::size_t workBefore = m_countWork;
  const std::size_t budget = hasZero ? kNoBudget : m_workBudget;
  const auto starts = hasZero ? CountAtLetterCells<true, 0>(word, first, budget)
                      : m_pitch == kFixedPitch
                          ? CountAtLetterCells<false, kFixedPitch>(word, first, budget)
                          : CountAtLetterCells<false, 0>(word, first, budget);
  if (!starts) {
    SortStarts();
    return m_suffixes.CountStarts(word);
  }
  // Trying letter cells for a count costs what it costs for a search, and
  // leads to the index the same way.
  index.m_tried += m_countWork - workBefore;
  if (m_startsFit && index.m_tried >= index.m_buildAt) {
    if (letters == 2) {
      Build<2>(index);
    } else {
      Build<3>(index);
    }
  }
  return *starts;
}

template <bool kHasZero, std::ptrdiff_t kPitch>
std::optional<std::size_t> CWordLocator::CountAtLetterCells(std::string_view word,
                                                            const CWordLocation& first,
                                                            std::size_t budget) {
  // In locals, as in ScanLetterCells, and each cell's neighbours compared
  // as there, one direction after another with its distance known when
  // compiling: most cells have none that goes on with the word, and each
  // comparison is a load and a branch hardly ever taken.
  const std::uint8_t* const letters = m_letters.data();
  const std::uint32_t* const next = m_next.data();
  const std::ptrdiff_t pitch = kPitch != 0 ? kPitch : m_pitch;
  const std::ptrdiff_t* const strides = m_strides.data();
  const auto second = static_cast<std::uint8_t>(word[1]);
  std::size_t spent = m_countWork;
  bool gaveUp = false;
  // The cells are linked in search order and placed by it, so the chain
  // of the first letter can be entered at the first place's cell: no start
  // before it reads the word. The first place is known to read it, so it
  // counts without a look, and at its cell only the later directions are
  // tried.
  std::size_t starts = 1;
  const std::uint32_t firstOffset = CellOffset(first.m_column, first.m_row);
  {
    const std::uint8_t* const at = letters + firstOffset;
    for (auto direction = static_cast<std::size_t>(first.m_direction) + 1;
         direction < kDirectionSteps.size(); ++direction) {
      const std::ptrdiff_t stride = strides[direction];
      if (at[stride] == second)
        starts += MatchesFrom<kHasZero>(at, firstOffset, direction, stride, word, spent);
    }
    spent += kDirectionSteps.size();
  }
  for (std::uint32_t offset = next[firstOffset]; offset != kNoCell && spent <= budget;
       offset = next[offset]) {
    const std::uint8_t* const at = letters + offset;
    [&]<std::size_t... kDirections>(std::index_sequence<kDirections...>) {
      ((starts += MatchesToward<kDirections, kHasZero>(at, offset, pitch, second, word, spent)),
       ...);
    }
    (std::make_index_sequence<kDirectionSteps.size()>{});
    spent += kDirectionSteps.size();
  }
  gaveUp = spent > budget;
  m_countWork = spent;
  if (gaveUp) return std::nullopt;
  return starts;
}
