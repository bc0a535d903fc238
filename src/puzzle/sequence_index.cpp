#include "puzzle/sequence_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;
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

// Calls visit(at, *at, stride, rank) for each start from which a key fits, in
// search order. A direction fits from a cell when it fits along the
// columns from the cell's column and along the rows from its row, as the
// two tables say; away from the edges all eight do, and those cells are
// visited with each direction known when compiling.
template <typename CVisit>
void ForEachStart(const CBorderedGrid& grid, const std::vector<std::uint8_t>& columnDirections,
                  const std::vector<std::uint8_t>& rowDirections, CVisit&& visit) {
  // Everything the visits read is copied in, so that no store into the
  // index can stand for a change of it.
  const std::uint8_t* const columns = columnDirections.data();
  const std::uint8_t* const rows = rowDirections.data();
  const std::int32_t width = grid.m_width;
  const std::int32_t height = grid.m_height;
  const std::ptrdiff_t pitch = grid.m_pitch;
  const std::uint8_t* const letters = grid.m_letters.data();
  const std::array<std::ptrdiff_t, 8> strides = grid.m_strides;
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

}  // namespace

void CSequenceIndex::Build(const CBorderedGrid& grid, std::size_t keyLength) {
  if (keyLength == 2) {
    BuildFor<2>(grid);
  } else {
    BuildFor<3>(grid);
  }
}

void CSequenceIndex::Release() {
  m_built = false;
  m_groupEnds = {};
  m_starts.Release();
  m_groupOf.Release();
}

bool CSequenceIndex::Fits(std::size_t borderedSize) {
  return borderedSize <= (std::size_t{1} << (kTagShift - 3));
}

template <std::size_t kKeyLength>
void CSequenceIndex::BuildFor(const CBorderedGrid& grid) {
  const std::vector<std::uint8_t> columnDirections =
      DirectionsAlong(grid.m_width, &CDirectionStep::m_column, kKeyLength);
  const std::vector<std::uint8_t> rowDirections =
      DirectionsAlong(grid.m_height, &CDirectionStep::m_row, kKeyLength);
  std::size_t starts = 0;
  for (const CDirectionStep& step : kDirectionSteps) {
    starts += PositionsFitting(grid.m_width, step.m_column, kKeyLength) *
              PositionsFitting(grid.m_height, step.m_row, kKeyLength);
  }

  // About sixteen starts a group keeps the group table small enough to
  // stay in the cache while it is filled; the tags of a group lie side by
  // side and refuse most of its starts without a look at the grid.
  m_hashBits = std::clamp(static_cast<int>(std::bit_width(starts)) - 4, 1,
                          std::min(static_cast<int>(8 * kKeyLength), kMostHashBits));
  m_groupEnds.assign((std::size_t{1} << m_hashBits) + 2, 0);
  m_starts.Resize(starts + kStartSlack);
  std::fill_n(m_starts.data() + starts, kStartSlack, std::uint32_t{0});
  // The group of each start, in the order of the visits, so that the
  // second visit need not hash again.
  m_groupOf.Resize(starts);

  const int hashBits = m_hashBits;
  // Counting into the slot two ahead of each group, then placing each
  // start at the slot one ahead, leaves group g at [ends[g], ends[g + 1]),
  // its starts in the order they were visited: search order.
  std::uint32_t* const ends = m_groupEnds.data();
  std::uint16_t* groupOf = m_groupOf.data();
  ForEachStart(grid, columnDirections, rowDirections,
               [ends, &groupOf, hashBits](const std::uint8_t* at, std::uint8_t letter,
                                          std::ptrdiff_t stride, std::uint32_t) {
                 const std::uint32_t group =
                     GroupOf(KeyAfter<kKeyLength>(letter, at, stride), hashBits);
                 *groupOf++ = static_cast<std::uint16_t>(group);
                 ++ends[group + 2];
               });
  for (std::size_t g = 2; g < m_groupEnds.size(); ++g) ends[g] += ends[g - 1];
  std::uint32_t* const entries = m_starts.data();
  const std::uint16_t* group = m_groupOf.data();
  // The tag is the letter after the key, or the border's zero where the
  // grid ends first: a key that fits ends at most one step from the border.
  ForEachStart(grid, columnDirections, rowDirections,
               [ends, entries, &group](const std::uint8_t* at, std::uint8_t, std::ptrdiff_t stride,
                                       std::uint32_t rank) {
                 const std::uint32_t slot = ends[*group++ + 1]++;
                 const std::uint8_t tag = at[static_cast<std::ptrdiff_t>(kKeyLength) * stride];
                 entries[slot] = std::uint32_t{tag} << kTagShift | rank;
               });
  m_built = true;
  m_keyLength = kKeyLength;
}

// In line: a call of its own, which only reads, could be left out as doing
// nothing.
[[gnu::always_inline]] inline void CSequenceIndex::AskAhead(std::string_view word,
                                                            std::span<const char> run) const {
  // As numbers: the word may lie in another object than the run.
  const auto at = reinterpret_cast<std::uintptr_t>(word.data());
  const auto runBegin = reinterpret_cast<std::uintptr_t>(run.data());
  const std::uintptr_t runEnd = runBegin + run.size();
  // The word's line feed (after a CR, perhaps) and the key of the line
  // after it must lie in the run.
  if (at < runBegin || at > runEnd || runEnd - at < word.size() + 2 + kLongestKey) return;
  const char* next = word.data() + word.size();
  next += *next == '\r' ? 2 : 1;
  // Whatever the line holds: a look-up asked for in vain costs nothing.
  const std::uint32_t group = GroupOf(KeyOf({next, kLongestKey}, kLongestKey), m_hashBits);
  // The group's place is waited for here, its starts only asked for: most
  // groups take a cache line or two.
  const std::uint32_t* const starts = m_starts.data() + m_groupEnds[group];
  __builtin_prefetch(starts);
  __builtin_prefetch(starts + 16);
}

void CSequenceIndex::AskAheadAfter(std::string_view word, std::span<const char> run) const {
  AskAhead(word, run);
}

// Inline in LookUp, whose every search of a large grid comes here: a call
// costs a good part of a look-up.
template <std::size_t kKeyLength>
[[gnu::always_inline]] inline std::optional<CWordLocation> CSequenceIndex::LookUpBy(
    const CBorderedGrid& grid, std::string_view word, bool hasZero, std::size_t& work,
    std::size_t budget, bool& gaveUp) const {
  const std::uint32_t group = GroupOf(KeyOf(word, kKeyLength), m_hashBits);
  // Kept in locals, as in the scans of the letter chains; a start is tried here rather
  // than by MatchesAt, which a call would cost more than most tries.
  const std::uint32_t* const entries = m_starts.data();
  const std::uint8_t* const letters = grid.m_letters.data();
  const std::ptrdiff_t* const strides = grid.m_strides.data();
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
      const CWordLocation start = grid.LocationOfRank(rank);
      if (!grid.Fits(word.size(), start.m_column, start.m_row, static_cast<std::size_t>(rank & 7)))
        return false;
    }
    return CBorderedGrid::TailMatches(at, strides[rank & 7], word, spent);
  };
  const std::size_t begin = m_groupEnds[group];
  const std::size_t end = m_groupEnds[group + 1];
  std::optional<CWordLocation> found;
  // Tries the start at `slot`: true once the search is over, the word
  // found or the budget spent.
  const auto settles = [&](std::size_t slot) {
    if (tries(slot)) {
      found = grid.LocationOfRank(entries[slot] & kRankMask);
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

std::optional<CWordLocation> CSequenceIndex::LookUp(const CBorderedGrid& grid,
                                                    std::string_view word, bool hasZero,
                                                    std::size_t& work, std::size_t budget,
                                                    bool& gaveUp,
                                                    std::span<const char> wordsRun) const {
  // Mostly words of 3 letters or more follow, looked up by 3.
  if (m_keyLength == kLongestKey) AskAhead(word, wordsRun);
  return word.size() == 2 ? LookUpBy<2>(grid, word, hasZero, work, budget, gaveUp)
                          : LookUpBy<3>(grid, word, hasZero, work, budget, gaveUp);
}

template <std::size_t kKeyLength>
std::size_t CSequenceIndex::CountInGroup(const CBorderedGrid& grid, std::string_view word,
                                         bool hasZero, const CWordLocation& first,
                                         std::size_t& work) const {
  const std::uint32_t group = GroupOf(KeyOf(word, kKeyLength), m_hashBits);
  // The group runs in search order: the first place is known to match, and
  // no start before it does.
  const std::uint32_t firstRank = grid.CellOffset(first.m_column, first.m_row) << 3 |
                                  static_cast<std::uint32_t>(first.m_direction);
  std::size_t starts = 0;
  const auto tryStart = [&](std::size_t slot) {
    const std::uint32_t rank = m_starts[slot] & kRankMask;
    if (rank <= firstRank) {
      starts += rank == firstRank;
      return;
    }
    if (grid.MatchesAt(rank, word, hasZero, work)) ++starts;
  };
  const std::size_t begin = m_groupEnds[group];
  const std::size_t end = m_groupEnds[group + 1];
  if (word.size() == kKeyLength) {
    for (std::size_t slot = begin; slot < end; ++slot) tryStart(slot);
    return starts;
  }
  // As in LookUp, the tags pass over most of the group without a look at
  // the grid.
  ForEachTagged(m_starts.data(), begin, end, static_cast<std::uint8_t>(word[kKeyLength]),
                [&](std::size_t slot) {
                  tryStart(slot);
                  return false;
                });
  return starts;
}

template <std::size_t kKeyLength>
void CSequenceIndex::VisitGroupAfter(
    const CBorderedGrid& grid, std::string_view word, bool hasZero, const CWordLocation& first,
    std::size_t& work, const std::function<bool(const CWordLocation&)>& accept) const {
  const std::uint32_t group = GroupOf(KeyOf(word, kKeyLength), m_hashBits);
  const std::uint32_t firstRank = grid.CellOffset(first.m_column, first.m_row) << 3 |
                                  static_cast<std::uint32_t>(first.m_direction);
  // The group runs in search order, so the starts come as the plain
  // search would meet them.
  const auto tryStart = [&](std::size_t slot) {
    const std::uint32_t rank = m_starts[slot] & kRankMask;
    if (rank <= firstRank || !grid.MatchesAt(rank, word, hasZero, work)) return false;
    return !accept(grid.LocationOfRank(rank));
  };
  const std::size_t begin = m_groupEnds[group];
  const std::size_t end = m_groupEnds[group + 1];
  if (word.size() == kKeyLength) {
    for (std::size_t slot = begin; slot < end; ++slot)
      if (tryStart(slot)) return;
    return;
  }
  ForEachTagged(m_starts.data(), begin, end, static_cast<std::uint8_t>(word[kKeyLength]), tryStart);
}

void CSequenceIndex::ForStartsAfter(const CBorderedGrid& grid, std::string_view word, bool hasZero,
                                    const CWordLocation& first, std::size_t& work,
                                    const std::function<bool(const CWordLocation&)>& accept) const {
  if (m_keyLength == 2) {
    VisitGroupAfter<2>(grid, word, hasZero, first, work, accept);
  } else {
    VisitGroupAfter<3>(grid, word, hasZero, first, work, accept);
  }
}

std::size_t CSequenceIndex::CountStarts(const CBorderedGrid& grid, std::string_view word,
                                        bool hasZero, const CWordLocation& first,
                                        std::size_t& work) const {
  return m_keyLength == 2 ? CountInGroup<2>(grid, word, hasZero, first, work)
                          : CountInGroup<3>(grid, word, hasZero, first, work);
}
