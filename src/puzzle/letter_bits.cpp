#include "puzzle/letter_bits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <limits>
#include <tuple>
#include <utility>

#include "puzzle/by_count.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if PLEXARY_WIDE_VECTORS
#include <immintrin.h>
#endif

bool CLetterBits::WideVectorsRun() {
#if PLEXARY_WIDE_VECTORS
  return ProcessorHasAvx2();
#else
  return false;
#endif
}

#if defined(__SSE2__)
namespace {

constexpr std::int32_t kSide = CLetterBits::kSide;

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
  return bits + std::size_t{static_cast<std::uint8_t>(letter)} * kSide;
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

// How far a start lies from the next cell in `direction`, in the cells'
// numbering among the bits: sixteen a column, one a row.
constexpr int PlaceStep(std::size_t direction) {
  return 16 * kDirectionSteps[direction].m_column + kDirectionSteps[direction].m_row;
}

// Adds the starts of the ends in kDirection to `starts`, and takes the
// first of them in search order into `firstRank` if it comes first.
// `held` has a bit for each byte of `bytes` that is not zero.
// With kRanks, `ranks` takes the rank of every start too: a search of its
// own, for a message, so that the searches of the words pay nothing for it.
template <std::size_t kDirection, bool kRanks>
[[gnu::always_inline]] inline void TallyEnds(const CEndBytes& bytes, std::uint32_t held, int steps,
                                             std::size_t& starts, std::uint32_t& firstRank,
                                             std::vector<std::uint32_t>* ranks) {
  const int firstByte = std::countr_zero(held);
  const int end = firstByte * 8 + std::countr_zero(bytes[static_cast<std::size_t>(firstByte)]);
  // Each start lies the same distance back from its end, so the first
  // end gives the first start.
  constexpr int kPlaceStep = PlaceStep(kDirection);
  if constexpr (kRanks) {
    for (std::uint32_t left = held; left != 0; left &= left - 1) {
      const int byte = std::countr_zero(left);
      for (unsigned bit = bytes[static_cast<std::size_t>(byte)]; bit != 0; bit &= bit - 1) {
        const int cell = byte * 8 + std::countr_zero(bit);
        ranks->push_back(static_cast<std::uint32_t>(cell - steps * kPlaceStep) << 3 |
                         static_cast<std::uint32_t>(kDirection));
      }
    }
  }
  // Mostly a bit or two: cheaper cleared one by one than counted by a
  // machine without a count instruction.
  for (; held != 0; held &= held - 1) {
    for (unsigned bit = bytes[static_cast<std::size_t>(std::countr_zero(held))]; bit != 0;
         bit &= bit - 1)
      ++starts;
  }
  const auto start = static_cast<std::uint32_t>(end - steps * kPlaceStep);
  firstRank = std::min(firstRank, start << 3 | static_cast<std::uint32_t>(kDirection));
}

// Sets the bit of each cell of `rows` rows of kColumns letters, one after
// the other from `letters` on, in the columns of `bits`, a letter's
// columns kSide apart. The columns are known when compiling, as the
// rows are for LinkColumns, so that a cell costs a load, an address and
// an OR into memory.
template <std::size_t kColumns>
void MarkRows(const std::uint8_t* letters, std::uint16_t* bits, std::size_t rows) {
  for (std::size_t row = 0; row < rows; ++row, letters += kColumns) {
    const auto bit = static_cast<std::uint16_t>(1U << row);
    [&]<std::size_t... kColumn>(std::index_sequence<kColumn...>) {
      ((bits[std::size_t{letters[kColumn]} * kSide + kColumn] |= bit), ...);
    }
    (std::make_index_sequence<kColumns>{});
  }
}

// MarkRows for each number of columns from 1 to kSide.
constexpr auto kMarkRows =
    ByCount<kSide>([]<std::size_t kColumns>() { return &MarkRows<kColumns>; });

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
}  // namespace

void CLetterBits::Build(const std::uint8_t* letters, std::size_t size, std::int32_t width,
                        std::int32_t height) {
  static_assert(alignof(__m128i) <= 16, "m_bits is aligned for the vector loads");
  if (m_bits.empty()) m_bits.resize(std::size_t{256} * kSide);
  // Straight from the puzzle's rows: the bits need no copy of the grid.
  kMarkRows[static_cast<std::size_t>(width) - 1](letters, m_bits.data(),
                                                 static_cast<std::size_t>(height));
  // The bits of the letters from the lowest to the highest are all that
  // need clearing for the next grid: a few hundred bytes, where clearing
  // them cell by cell would cost what setting them did.
  std::tie(m_lowest, m_highest) = RangeOf(letters, size);
  m_built = true;
  m_wordSize = 0;
  m_starts = 0;
}

void CLetterBits::Clear() {
  std::fill(m_bits.begin() + std::ptrdiff_t{m_lowest} * kSide,
            m_bits.begin() + (std::ptrdiff_t{m_highest} + 1) * kSide, std::uint16_t{0});
  m_built = false;
  m_wordSize = 0;
  m_starts = 0;
}

bool CLetterBits::BeginSearch(std::string_view word) {
  assert(m_built && word.size() >= 2);
  m_starts = 0;
  m_wordSize = word.size();
  m_firstRank = kNoRank;
  // No word longer than the grid's side fits.
  return word.size() <= static_cast<std::size_t>(kSide);
}

std::size_t CLetterBits::StartsOf(std::string_view word, const CWordLocation& first) {
  // Mostly the word just searched, whose starts are known: as long as the
  // one searched last, with the same first place, it is that word.
  if (m_wordSize != word.size() || m_firstRank != RankOf(first)) Locate(word);
  return m_starts;
}

namespace {

// The search of LocateNarrow: adds the starts that read `word` to `starts`, and
// takes the first of them into `firstRank`; with kRanks, gives every
// start's rank to `ranks` too, for a message, so that the searches of the
// words pay nothing for it.
template <bool kRanks>
void SearchNarrow(const std::uint16_t* bits, std::string_view word, std::size_t& starts,
                  std::uint32_t& firstRank, std::vector<std::uint32_t>* ranks) {
  const CCellBits firsts = LoadCellBits(LetterBitsIn(bits, word[0]));
  if (NoCell(firsts)) return;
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
          TallyEnds<kDirection, kRanks>(bytes, ~(emptyLow | emptyHigh << 16), steps, starts,
                                        firstRank, ranks);
        };
    (toward(std::integral_constant<std::size_t, kDirections>{}), ...);
  }
  (std::make_index_sequence<kDirectionSteps.size()>{});
}

}  // namespace

std::optional<CWordLocation> CLetterBits::LocateNarrow(std::string_view word) {
  if (!BeginSearch(word)) return std::nullopt;
  // The first start in search order: its cell's place, then its direction.
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  std::size_t starts = 0;
  SearchNarrow<false>(m_bits.data(), word, starts, firstRank, nullptr);
  return NoteFound(starts, firstRank);
}

void CLetterBits::GatherNarrow(std::string_view word, std::vector<std::uint32_t>& ranks) {
  if (!BeginSearch(word)) return;
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  std::size_t starts = 0;
  SearchNarrow<true>(m_bits.data(), word, starts, firstRank, &ranks);
  NoteFound(starts, firstRank);
}

void CLetterBits::StartsAfter(std::string_view word, const CWordLocation& first,
                              std::vector<CWordLocation>& starts) {
  m_rankScratch.clear();
#if PLEXARY_WIDE_VECTORS
  if (m_wideVectors) {
    GatherWide(word, m_rankScratch);
  } else {
    GatherNarrow(word, m_rankScratch);
  }
#else
  GatherNarrow(word, m_rankScratch);
#endif
  std::sort(m_rankScratch.begin(), m_rankScratch.end());
  starts.clear();
  const std::uint32_t firstRank = RankOf(first);
  for (const std::uint32_t rank : m_rankScratch) {
    if (rank <= firstRank) continue;
    const std::uint32_t place = rank >> 3;
    starts.push_back(
        {static_cast<int>(place >> 4), static_cast<int>(place & 15), static_cast<int>(rank & 7)});
  }
}

std::optional<CWordLocation> CLetterBits::NoteFound(std::size_t starts, std::uint32_t firstRank) {
  m_starts = starts;
  if (starts == 0) return std::nullopt;
  m_firstRank = firstRank;
  const std::uint32_t place = firstRank >> 3;
  return CWordLocation{static_cast<int>(place >> 4), static_cast<int>(place & 15),
                       static_cast<int>(firstRank & 7)};
}

#if PLEXARY_WIDE_VECTORS
// The same search as LocateNarrow, step by step, each step on all sixteen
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

namespace {

// The search of LocateWide: adds the starts that read `word` to `starts`, and
// takes the first of them into `firstRank`; with kRanks, gives every
// start's rank to `ranks` too, for a message, so that the searches of the
// words pay nothing for it.
template <bool kRanks>
void SearchWide(const std::uint16_t* bits, std::string_view word, std::size_t& starts,
                std::uint32_t& firstRank, std::vector<std::uint32_t>* ranks) {
  const CWideCells firsts = LoadWideCells(LetterBitsIn(bits, word[0]));
  if (NoWideCell(firsts)) return;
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
          TallyEnds<kDirection, kRanks>(bytes, ~empty, steps, starts, firstRank, ranks);
        };
    (toward(std::integral_constant<std::size_t, kDirections>{}), ...);
  }
  (std::make_index_sequence<kDirectionSteps.size()>{});
}

}  // namespace

std::optional<CWordLocation> CLetterBits::LocateWide(std::string_view word) {
  if (!BeginSearch(word)) return std::nullopt;
  // The first start in search order: its cell's place, then its direction.
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  std::size_t starts = 0;
  SearchWide<false>(m_bits.data(), word, starts, firstRank, nullptr);
  return NoteFound(starts, firstRank);
}

void CLetterBits::GatherWide(std::string_view word, std::vector<std::uint32_t>& ranks) {
  if (!BeginSearch(word)) return;
  std::uint32_t firstRank = std::numeric_limits<std::uint32_t>::max();
  std::size_t starts = 0;
  SearchWide<true>(m_bits.data(), word, starts, firstRank, &ranks);
  NoteFound(starts, firstRank);
}

#pragma GCC pop_options
#endif

#endif
