#include "puzzle/word_locator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <tuple>

namespace {

// Sorting the starts costs about this many steps per start; trying them
// may cost as much before they are sorted.
constexpr std::size_t kWorkPerStart = 32;
// What an index of sequences costs a start to build, and a scan or count
// at the letter cells a start to try, in instructions (callgrind, a
// 255 x 255 grid of 26 letters: 13.7 M for the 514,000 starts of the
// index of 3 letters; some 32 a cell tried in its eight directions). A
// start the index offers costs about what one tried does, but the index
// offers a few where the scans try thousands.
constexpr std::size_t kInstructionsToIndexAStart = 27;
constexpr std::size_t kInstructionsToTryAStart = 4;
// What sorting the starts costs a start, in the steps of the searches
// from a rare letter (a start tried or a letter compared, some three
// instructions each): about 365 instructions (the sort of a 255 x 255
// grid of two letters, 193 M for 519,000 starts).
constexpr std::size_t kSortWorkPerStart = 120;
// The fewest cells of a grid whose words are searched from a rare letter:
// a letter of at most CLetterChains::kFewCells cells then holds a 64th of
// them or fewer, and the letters of a smaller grid are few anyway.
constexpr std::size_t kRareLetterGrid = std::size_t{64} * CLetterChains::kFewCells;
constexpr std::size_t kNoBudget = std::numeric_limits<std::size_t>::max();

// Bits needed for the numbers 0 to count - 1.
int BitsBelow(std::int32_t count) {
  return static_cast<int>(std::bit_width(static_cast<std::uint32_t>(count - 1)));
}

}  // namespace

CWordLocator::CWordLocator(const CPuzzle& puzzle) { Index(puzzle); }

void CWordLocator::Index(const CPuzzle& puzzle) {
#if defined(__SSE2__)
  if (m_bits.Built()) m_bits.Clear();
#endif
  m_source = puzzle.m_grid.data();
  m_gridSize = puzzle.m_grid.size();
  m_grid.SetShape(puzzle.m_width, puzzle.m_height);
  m_rowBits = BitsBelow(puzzle.m_height);
  const std::size_t bordered = m_grid.BorderedSize();
  m_ranksFit = BitsBelow(puzzle.m_width) + BitsBelow(puzzle.m_height) + 3 <= 32 &&
               bordered <= std::numeric_limits<std::uint32_t>::max() / 8;
  for (CSequenceIndex& index : m_sequences) {
    index.Forget();
    index.m_tried = 0;
    // Once scans and counts have cost in instructions what building the
    // index would, building can at most double what was spent, and from
    // then on a word costs about its length.
    index.m_buildAt =
        m_gridSize * kDirectionSteps.size() * kInstructionsToIndexAStart / kInstructionsToTryAStart;
  }
  m_suffixes.Forget();
  m_work = 0;
  m_wordsRun = {};
  m_countWork = 0;
  m_startsFit = m_ranksFit && CSequenceIndex::Fits(bordered);
  m_workBudget = m_ranksFit ? kWorkPerStart * m_gridSize * kDirectionSteps.size() : kNoBudget;
  m_rareLetterWork = 0;
  m_rareLetterBudget = kSortWorkPerStart * m_gridSize * kDirectionSteps.size();
  m_chains.Forget();
#if defined(__SSE2__)
  // The usual puzzle: its letters kept as bits, which serve every word of
  // a source; the cells are linked only for a word they do not.
  if (CLetterBits::Serve(puzzle.m_width, puzzle.m_height)) {
    m_bits.Build(m_source, m_gridSize, puzzle.m_width, puzzle.m_height);
    return;
  }
#endif
  m_chains.CopyAndLink(m_source, m_gridSize, m_grid);
}

bool CWordLocator::MaySearchFromRareLetters() {
  // Its ranks are what the first start is told by.
  return m_gridSize >= kRareLetterGrid && m_ranksFit && m_chains.HasRareLetter();
}

std::optional<std::size_t> CWordLocator::RareLetterOf(std::string_view word) {
  if (!MaySearchFromRareLetters()) return std::nullopt;
  return m_chains.RareLetterOf(word);
}

void CWordLocator::LinkCells() { m_chains.CopyAndLink(m_source, m_gridSize, m_grid); }

std::size_t CWordLocator::WordsWorthAnIndex() const {
  // Below this many cells the scans of all the words a source could hold
  // cost less than a look at the lines ahead.
  constexpr std::size_t kCellsWorthAsking = 4096;
  if (!m_startsFit || m_gridSize < kCellsWorthAsking) return 0;
  // A grid that large is never kept as bits.
  assert(m_chains.Built());
  return 4 * m_chains.CountLetters();
}

bool CWordLocator::IsFor(const CPuzzle& puzzle) const {
  return puzzle.m_width == m_grid.m_width && puzzle.m_height == m_grid.m_height &&
         puzzle.m_grid.size() == m_gridSize && puzzle.m_grid.data() == m_source;
}

bool CWordLocator::HoldsZero(std::string_view word, CZeroBytes zeroBytes) {
  const auto holds = [word] { return std::memchr(word.data(), '\0', word.size()) != nullptr; };
  if (zeroBytes == CZeroBytes::kNone) {
    assert(!holds());
    return false;
  }
  return holds();
}

// In line in Locate, whose every search of a large grid comes here: a call
// costs a good part of a look-up.
[[gnu::always_inline]] inline std::optional<CWordLocation> CWordLocator::LocateInIndex(
    const CSequenceIndex& index, std::string_view word, bool hasZero, std::size_t budget) {
  // Mostly words of 3 letters or more follow, looked up by 3.
  if (const CSequenceIndex& longest = m_sequences[CSequenceIndex::kLongestKey - 2];
      &index != &longest && longest.Built())
    longest.AskAheadAfter(word, m_wordsRun);
  bool gaveUp = false;
  const std::optional<CWordLocation> found =
      index.LookUp(m_grid, word, hasZero, m_work, budget, gaveUp, m_wordsRun);
  if (gaveUp) return SortStartsAndLookUp(word);
  return found;
}

std::optional<CWordLocation> CWordLocator::Locate(std::string_view word, CZeroBytes zeroBytes) {
  // Most words of a source of small puzzles are searched here: a line
  // holds no zero byte, and a small grid keeps its letters as bits. The
  // other ways are kept apart, so that these searches do not pay for what
  // those keep at hand.
#if defined(__SSE2__)
  if (m_bits.Built() && word.size() >= 2 && zeroBytes == CZeroBytes::kNone)
    return m_bits.Locate(word);
#endif
  return LocateNotOnBits(word, zeroBytes);
}

std::optional<CWordLocation> CWordLocator::LocateNotOnBits(std::string_view word,
                                                           CZeroBytes zeroBytes) {
  // Most words of a source of large puzzles, once their grid is indexed.
  if (const CSequenceIndex& index = m_sequences[CSequenceIndex::kLongestKey - 2];
      index.Built() && word.size() >= CSequenceIndex::kLongestKey &&
      zeroBytes == CZeroBytes::kNone && !m_suffixes.Built() && !MaySearchFromRareLetters())
    return LocateInIndex(index, word, false, m_workBudget);
  return LocateOtherwise(word, zeroBytes);
}

std::optional<CWordLocation> CWordLocator::LocateOtherwise(std::string_view word,
                                                           CZeroBytes zeroBytes) {
  if (word.empty()) return CWordLocation{0, 0, 0};
  if (!m_chains.Built()) LinkCells();
  if (word.size() == 1) {
    const std::uint32_t first = m_chains.FirstCellOf(static_cast<std::uint8_t>(word[0]));
    if (first == CLetterChains::kNoCell) return std::nullopt;
    return m_grid.LocationOf(first, 0);
  }
  // The sorted starts end each line in a zero byte, so a word that holds
  // one is never looked up there; no source gives such a word.
  const bool hasZero = HoldsZero(word, zeroBytes);
  if (m_suffixes.Built() && !hasZero) return LookUpSortedStarts(word);
  if (const auto at = RareLetterOf(word)) {
    // Until trying from the rare letters has cost what sorting would.
    if (m_rareLetterWork > m_rareLetterBudget && !hasZero) return SortStartsAndLookUp(word);
    const std::size_t before = m_rareLetterWork;
    const auto found = m_chains.ScanAround(m_grid, word, *at, m_rareLetterWork);
    // What the search cost tells the section reader whether it was dear.
    m_work += m_rareLetterWork - before;
    return found;
  }
  const std::size_t budget = hasZero ? kNoBudget : m_workBudget;
  CSequenceIndex& index = SequencesFor(word);
  if (index.Built() || (m_startsFit && index.m_tried >= index.m_buildAt)) {
    if (!index.Built()) index.Build(m_grid, std::min(word.size(), CSequenceIndex::kLongestKey));
    return LocateInIndex(index, word, hasZero, budget);
  }
  std::size_t tried = 0;
  bool gaveUp = false;
  const std::optional<CWordLocation> found =
      m_chains.Scan(m_grid, word, hasZero, tried, m_work, budget, gaveUp);
  index.m_tried += tried;
  if (gaveUp) return SortStartsAndLookUp(word);
  return found;
}

// Sorting a large grid's starts takes the most memory of a conversion,
// and from then on they serve every word a source can give (one without a
// zero byte), so the indexes give their storage back first; a word with a
// zero byte is searched at its letter cells again, or builds them anew.
void CWordLocator::SortStarts() {
  for (CSequenceIndex& index : m_sequences) index.Release();
  m_suffixes.Build(m_source, m_grid.m_width, m_grid.m_height, m_rowBits);
}

std::optional<CWordLocation> CWordLocator::LookUpSortedStarts(std::string_view word) const {
  const auto rank = m_suffixes.FirstRank(word);
  if (!rank) return std::nullopt;
  return LocationOfSortedRank(*rank);
}

std::optional<CWordLocation> CWordLocator::SortStartsAndLookUp(std::string_view word) {
  SortStarts();
  return LookUpSortedStarts(word);
}

CWordLocation CWordLocator::LocationOfSortedRank(std::uint32_t rank) const {
  const std::uint32_t rowMask = (std::uint32_t{1} << m_rowBits) - 1;
  return {static_cast<int>(rank >> 3 >> m_rowBits), static_cast<int>((rank >> 3) & rowMask),
          static_cast<int>(rank & 7)};
}

std::size_t CWordLocator::CountPlacesOtherwise(std::string_view word, const CWordLocation& first,
                                               CZeroBytes zeroBytes) {
  std::size_t starts = 0;
#if defined(__SSE2__)
  if (m_bits.Built() && word.size() >= 2 && zeroBytes == CZeroBytes::kNone) {
    starts = m_bits.StartsOf(word, first);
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

bool CWordLocator::PlacesAfter(std::string_view word, const CWordLocation& first, std::size_t most,
                               std::vector<CWordLocation>& places) {
  places.clear();
  if (word.size() < 2 || most == 0 || HoldsZero(word, CZeroBytes::kMaybe)) return false;
  const bool palindrome = std::equal(word.begin(), word.begin() + word.size() / 2, word.rbegin());
  const auto steps = static_cast<int>(word.size()) - 1;
  // Each place of a palindrome is met from both its ends: it counts at the
  // one that comes first.
  const auto take = [&](const CWordLocation& start) {
    if (palindrome) {
      const CDirectionStep& step = kDirectionSteps[static_cast<std::size_t>(start.m_direction)];
      const CWordLocation end{start.m_column + steps * step.m_column,
                              start.m_row + steps * step.m_row, (start.m_direction + 4) % 8};
      if (std::tie(end.m_column, end.m_row, end.m_direction) <
          std::tie(start.m_column, start.m_row, start.m_direction))
        return true;
    }
    places.push_back(start);
    return places.size() < most;
  };
#if defined(__SSE2__)
  if (m_bits.Built()) {
    m_bits.StartsAfter(word, first, m_startsScratch);
    for (const CWordLocation& start : m_startsScratch)
      if (!take(start)) break;
    return true;
  }
#endif
  if (!m_suffixes.Built() && m_chains.Built()) {
    // A word with a rare letter is counted from that letter's cells, and
    // listed from them.
    if (const auto at = RareLetterOf(word)) {
      std::vector<std::uint32_t> ranks;
      m_chains.RanksAround(m_grid, word, *at, m_countWork, ranks);
      const std::uint32_t firstRank = m_grid.CellOffset(first.m_column, first.m_row) << 3 |
                                      static_cast<std::uint32_t>(first.m_direction);
      for (const std::uint32_t rank : ranks)
        if (rank > firstRank && !take(m_grid.LocationOfRank(rank))) break;
      return true;
    }
  }
  if (m_suffixes.Built()) {
    // A grid that defeated the cheaper ways may read a word at most of its
    // starts: so many are not listed (none is), as listing them would cost
    // what the sorting spared.
    constexpr std::size_t kMostListed = 4096;
    std::vector<std::uint32_t> ranks;
    if (m_suffixes.RanksOf(word, kMostListed, ranks)) {
      const auto firstRank = static_cast<std::uint32_t>(
          (first.m_column << m_rowBits | first.m_row) << 3 | first.m_direction);
      for (const std::uint32_t rank : ranks)
        if (rank > firstRank && !take(LocationOfSortedRank(rank))) break;
    }
    return true;
  }
  if (const CSequenceIndex& index = SequencesFor(word); index.Built()) {
    index.ForStartsAfter(m_grid, word, false, first, m_countWork, take);
    return true;
  }
  // Else the cells of the word's first letter, as the count tried them.
  if (!m_chains.Built()) LinkCells();
  m_chains.ForStartsAfter(m_grid, word, first, m_countWork, take);
  return true;
}

std::size_t CWordLocator::CountOtherwise(std::string_view word, const CWordLocation& first,
                                         CZeroBytes zeroBytes) {
  if (!m_chains.Built()) LinkCells();
  if (word.size() <= 1)
    return word.empty() ? 1 : m_chains.CountCellsOf(static_cast<std::uint8_t>(word[0]));
  return CountStarts(word, first, HoldsZero(word, zeroBytes));
}

std::size_t CWordLocator::CountStarts(std::string_view word, const CWordLocation& first,
                                      bool hasZero) {
  if (m_suffixes.Built() && !hasZero) return m_suffixes.CountStarts(word);
  if (const auto at = RareLetterOf(word)) {
    if (m_rareLetterWork > m_rareLetterBudget && !hasZero) {
      SortStarts();
      return m_suffixes.CountStarts(word);
    }
    return m_chains.CountStartsAround(m_grid, word, *at, m_rareLetterWork);
  }
  CSequenceIndex& index = SequencesFor(word);
  if (index.Built()) {
    const std::size_t starts = index.CountStarts(m_grid, word, hasZero, first, m_countWork);
    // A grid that defeats the index costs the counts what it costs the
    // searches, and is sorted for the counts as it is for them.
    if (!hasZero && m_countWork > m_workBudget) SortStarts();
    return starts;
  }
  const std::size_t workBefore = m_countWork;
  const std::size_t budget = hasZero ? kNoBudget : m_workBudget;
  const auto starts = m_chains.CountStarts(m_grid, word, first, hasZero, m_countWork, budget);
  if (!starts) {
    SortStarts();
    return m_suffixes.CountStarts(word);
  }
  // Trying letter cells for a count costs what it costs for a search, and
  // leads to the index the same way.
  index.m_tried += m_countWork - workBefore;
  if (m_startsFit && index.m_tried >= index.m_buildAt)
    index.Build(m_grid, std::min(word.size(), CSequenceIndex::kLongestKey));
  return *starts;
}
