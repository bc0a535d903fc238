// The index behind CPuzzle::LocateWord, so that a puzzle with many words
// does not try every cell of its grid for every word.
//
// It only ever looks at starts (a cell and a direction) in the plain
// search's order, column, then row, then direction, and takes the first
// that matches, so it finds what the plain search finds.
//   - Always: the cells of each letter, in search order. A word is tried
//     only at the cells of its first letter.
//   - For words of 2 letters, and of 3 or more, once trying letter cells
//     has cost as much as building it would (or, for 3 or more, at the
//     first such word, when the caller knows that enough words follow to
//     pay for it; see WordsWorthAnIndex): the starts from which the
//     grid reads the word's first 2 or 3 letters, found by a hash of those
//     letters, each tagged with the letter that follows. On a large grid
//     nearly every start it offers whose tag matches is a match, so a word
//     then costs about its own length.
//   - Once trying starts has cost a few times what sorting them would
//     (counted in starts tried and letters compared, over all the words of
//     the grid, and checked as a word is tried, not only after it): every
//     start sorted by what it reads (puzzle/start_suffixes.h). On a grid
//     that defeats the two ways above, a word then costs about its length
//     times a logarithm, and the time spent trying before is bounded by the
//     sorting's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "puzzle/aligned_allocator.h"
#include "puzzle/puzzle.h"
#include "puzzle/scratch_array.h"
#include "puzzle/start_suffixes.h"

class CWordLocator {
 public:
  // What the caller will ask of the grid: only where its words are first
  // read, or also in how many places (CountPlaces after each Locate), which
  // a small grid answers best another way (see m_letterBits below). Either
  // gives the same answers.
  enum class CUse { kSearch, kSearchAndCount };

  // Indexes the letters of `puzzle`, whose grid must hold m_width x m_height
  // letters, both at least 1, and (m_width + 2) x (m_height + 2) fewer than
  // 2^32.
  explicit CWordLocator(const CPuzzle& puzzle, CUse use = CUse::kSearch);
  // An index for no grid yet: IsFor is false until Index is called.
  CWordLocator() = default;

  // Indexes the letters of `puzzle` instead, as the constructor does, in the
  // storage the last grid's index took: a source of many small puzzles then
  // allocates nothing for the second and later ones.
  void Index(const CPuzzle& puzzle, CUse use = CUse::kSearch);

  // How many words still to be searched on this grid would make its index
  // of 3 letters pay for itself at once; 0 when it is not worth asking: a
  // grid whose scans cost too little for the answer to matter, or one too
  // large for the index. A scan tries about half the cells of the word's
  // first letter in eight directions, and building visits each start
  // twice, so the index pays once about four words per letter of the grid
  // are searched.
  std::size_t WordsWorthAnIndex() const;
  // The caller expects that many words or more: the index of 3 letters is
  // built at the first search of a word of 3 or more letters, rather than
  // once scans have cost as much. The next Index undoes it.
  void IndexAtFirstSearch() { m_sequences[kLongestKey - 2].m_buildAt = 0; }

  // The words searched next lie one a line in `run`, bytes that stay put
  // until the next Index (a mapped source's lines ahead): a search of the
  // index of sequences then asks the memory for the look-up of the line
  // after its word, so that the search meanwhile hides the wait, as on a
  // large grid each look-up lands at random in megabytes. A word that
  // does not lie there is searched as ever. Index forgets the run.
  void WordsLieIn(std::span<const char> run) { m_wordsRun = run; }

  // Makes IsFor false for every puzzle, until Index is called.
  void Forget() { m_source = nullptr; }

  // True when this index was built for the grid `puzzle` holds now, judged
  // by its shape and its storage: letters changed in place go unnoticed.
  bool IsFor(const CPuzzle& puzzle) const;

  // What a caller knows of a word's bytes: kNone promises that it holds
  // no zero byte, as no line of a source does, which spares the locator a
  // look for one.
  enum class CZeroBytes { kMaybe, kNone };

  // As CPuzzle::LocateWord, for the puzzle the index was built for.
  std::optional<CWordLocation> Locate(std::string_view word,
                                      CZeroBytes zeroBytes = CZeroBytes::kMaybe);

  // In how many places the grid reads `word`, whose first place Locate
  // gave as `first`: each other start counts, but a word that reads the
  // same backwards is one place over the same cells, whichever end it is
  // read from (and a word of one letter is one place per cell). Only the
  // starts after `first` in search order are tried, at the cells of the
  // word's first letter, until that has cost as much as building the
  // index of 2 or 3 letters would; then only the starts of the word's
  // group there; and once counting has cost as much as sorting the starts
  // would, about its length. On a grid kept as bits (see m_letterBits), the
  // search of the word has counted its starts.
  std::size_t CountPlaces(std::string_view word, const CWordLocation& first,
                          CZeroBytes zeroBytes = CZeroBytes::kMaybe) {
    // Mostly, with the letters kept as bits, the word just searched, read
    // from one start only, which is known without a call.
    if (m_bitsStarts == 1 && m_bitsWordSize == word.size() && zeroBytes == CZeroBytes::kNone &&
        m_bitsFirstRank == RankOnBits(first))
      return 1;
    return CountPlacesOtherwise(word, first, zeroBytes);
  }

  // Whether the starts of sequences of `keyLength` letters (2 or 3) are
  // indexed yet, and whether the starts are sorted, so that tests can tell
  // which way a word was found. Sorted starts also tell the section reader
  // that the grid defeated the cheaper ways, and that a search now costs
  // about its length times a logarithm.
  bool HasSequenceIndex(std::size_t keyLength) const { return m_sequences[keyLength - 2].m_built; }
  bool HasSortedStarts() const { return m_suffixes.Built(); }
  // What the searches on this grid have cost so far, in starts tried and
  // letters compared; the sorted starts are not counted.
  std::size_t SearchWork() const { return m_work; }
  // Searches the letter bits with the instructions every x86-64 processor
  // has, as one without AVX2 does, so that the tests try both ways on any
  // machine. The answers are the same.
  void KeepToNarrowVectors() { m_wideVectors = false; }

 private:
  // The starts from which the grid reads at least a key's length of
  // letters, grouped by a hash of those letters, each group in search
  // order. A start is kept as one number: its tag, the letter after the
  // key (or 0 where the grid ends first), in the top byte, and below it
  // its rank (its cell's offset in m_letters, then its direction, which
  // keeps the search order). Together, so that a look-up that tries a
  // start finds its rank where it read its tag, in the same cache line.
  struct CSequenceIndex {
    bool m_built = false;
    // Starts tried at letter cells for words this index would have served,
    // and how many make the next such word build it first.
    std::size_t m_tried = 0;
    std::size_t m_buildAt = 0;
    int m_hashBits = 0;
    // Group g is [m_groupEnds[g], m_groupEnds[g + 1]) of m_starts.
    std::vector<std::uint32_t> m_groupEnds;
    CScratchArray<std::uint32_t> m_starts;
    // Scratch of the building: each start's group, in the order visited.
    CScratchArray<std::uint16_t> m_groupOf;
  };
  static constexpr std::uint32_t kNoCell = 0xFFFFFFFF;
  static constexpr std::size_t kLongestKey = 3;

  const std::uint8_t* CellPointer(std::int32_t column, std::int32_t row) const;
  std::uint32_t CellOffset(std::int32_t column, std::int32_t row) const {
    return static_cast<std::uint32_t>(CellPointer(column, row) - m_letters.data());
  }
  bool Fits(std::size_t letters, std::int32_t column, std::int32_t row,
            std::size_t direction) const;
  static bool TailMatches(const std::uint8_t* cell, std::ptrdiff_t stride, std::string_view word,
                          std::size_t& work);
  CWordLocation LocationOf(std::uint32_t offset, std::size_t direction) const;
  static CWordLocation LocationIn(std::uint32_t offset, std::size_t direction,
                                  std::ptrdiff_t pitch);
  template <std::size_t kDirection, bool kHasZero>
  bool MatchesToward(const std::uint8_t* at, std::uint32_t offset, std::ptrdiff_t pitch,
                     std::uint8_t second, std::string_view word, std::size_t& work) const;
  template <bool kHasZero>
  bool MatchesFrom(const std::uint8_t* at, std::uint32_t offset, std::size_t direction,
                   std::ptrdiff_t stride, std::string_view word, std::size_t& work) const;
  // The two ways of trying starts add what they cost to `work` and give
  // up, setting `gaveUp`, once it passes `budget`.
  // kPitch is m_pitch, or 0 for one known only when running.
  template <bool kHasZero, std::ptrdiff_t kPitch>
  std::optional<CWordLocation> ScanLetterCells(std::string_view word, std::size_t& tried,
                                               std::size_t& work, std::size_t budget,
                                               bool& gaveUp) const;
  template <typename CVisit>
  void ForEachStart(const std::vector<std::uint8_t>& columnDirections,
                    const std::vector<std::uint8_t>& rowDirections, CVisit&& visit) const;
  template <std::size_t kKeyLength>
  void Build(CSequenceIndex& index);
  void SortStarts();
  template <std::size_t kKeyLength>
  std::optional<CWordLocation> LookUp(const CSequenceIndex& index, std::string_view word,
                                      bool hasZero, std::size_t& work, std::size_t budget,
                                      bool& gaveUp) const;
  std::optional<CWordLocation> FromSortedStarts(std::string_view word) const;
  // Sorts the starts first, for a word whose search gave up.
  [[gnu::noinline]] std::optional<CWordLocation> FromStartsSorted(std::string_view word);
  // Locate in an index that is built, for a word of at least its key's
  // length.
  [[gnu::noinline]] std::optional<CWordLocation> LocateInIndex(const CSequenceIndex& index,
                                                               std::string_view word, bool hasZero,
                                                               std::size_t budget);
  // Locate for every word the letter cells of a small grid do not serve.
  [[gnu::noinline]] std::optional<CWordLocation> LocateOtherwise(std::string_view word,
                                                                 CZeroBytes zeroBytes);
  // The start of rank `rank` (offset << 3 | direction), and of the sorted
  // starts' rank ((column << m_rowBits | row) << 3 | direction).
  CWordLocation LocationOfRank(std::uint32_t rank) const;
  CWordLocation LocationOfSortedRank(std::uint32_t rank) const;
  bool MatchesAt(std::uint32_t rank, std::string_view word, bool hasZero, std::size_t& work) const;
  std::size_t CountStarts(std::string_view word, const CWordLocation& first, bool hasZero);
  static bool HoldsZero(std::string_view word, CZeroBytes zeroBytes);
  template <std::size_t kKeyLength>
  std::size_t CountInGroup(const CSequenceIndex& index, std::string_view word, bool hasZero,
                           const CWordLocation& first);
  // None once trying has cost more than `budget`.
  template <bool kHasZero, std::ptrdiff_t kPitch>
  std::optional<std::size_t> CountAtLetterCells(std::string_view word, const CWordLocation& first,
                                                std::size_t budget);
  std::size_t CountCellsOf(std::uint8_t letter) const;

  std::size_t CountPlacesOtherwise(std::string_view word, const CWordLocation& first,
                                   CZeroBytes zeroBytes);
  // The first place of a word on the letter bits, as m_bitsFirstRank keeps
  // it: the place of its cell among the bits, then its direction.
  static std::uint32_t RankOnBits(const CWordLocation& place) {
    return static_cast<std::uint32_t>((place.m_column << 4 | place.m_row) << 3 | place.m_direction);
  }
  // Counts where the letter bits do not serve.
  [[gnu::noinline]] std::size_t CountOtherwise(std::string_view word, const CWordLocation& first,
                                               CZeroBytes zeroBytes);

  // A grid of up to 16 x 16 (where the machine has SSE2), the usual
  // puzzle, indexed for kSearchAndCount keeps the cells of each letter as
  // bits instead of linking them: a 16-bit word a column, a bit a row.
  // Stepping every match of a word's letters so far one cell on in a
  // direction is then a shift of those bits, and keeping the cells that
  // hold the next letter an AND, so that a word's starts in all eight
  // directions come out together in a few vector steps a letter, most
  // directions ending at the second. A search goes through all eight to
  // know which start comes first, which costs more than trying letter
  // cells until one matches (so a grid only searched links them); but the
  // count that follows is then known, and no search, however the grid is
  // made, costs more than eight directions of at most sixteen steps. The
  // cells are linked as well only for a word the bits do not serve: one of
  // one letter, or one that may hold a zero byte.
  void BuildLetterBits();
  void ClearLetterBits();
  // Copies and links the letters of a grid kept as bits.
  [[gnu::noinline]] void LinkCells();
  void CopyAndLink();
  // Locate on the letter bits; also notes how many starts read the word,
  // for CountPlaces. The wide form takes all sixteen columns in one AVX2
  // vector where the narrow one takes two SSE2 vectors, and runs only
  // where m_wideVectors; LocateOnAnyBits takes the one that runs.
  std::optional<CWordLocation> LocateOnBits(std::string_view word);
  std::optional<CWordLocation> LocateOnWideBits(std::string_view word);
  std::optional<CWordLocation> LocateOnAnyBits(std::string_view word);
  // Clears what the last search on the bits noted for CountPlaces and
  // notes `word` as the one searched now; false when the word is longer
  // than a grid kept as bits can hold.
  bool BeginBitsSearch(std::string_view word);
  // Notes what a search on the bits found: `starts` starts, the first of
  // them at `firstRank`; gives its place.
  std::optional<CWordLocation> NoteBitsFound(std::size_t starts, std::uint32_t firstRank);
  // Whether this build has LocateOnWideBits and the processor runs it.
  static bool WideVectorsRun();
  // Asks the memory for the look-up in `index` of the line after `word`,
  // where the words lie in m_wordsRun (see WordsLieIn).
  void AskAheadAfter(const CSequenceIndex& index, std::string_view word) const;

  // The puzzle's own grid storage, by which IsFor knows it.
  const std::uint8_t* m_source = nullptr;
  std::size_t m_gridSize = 0;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  // The letters column after column, so that offsets run in search order,
  // with a border of zero bytes all round, so that the eight neighbours of
  // a cell are read without a bounds check. A word walking off the grid
  // meets the border first, which ends it unless the word holds a zero
  // byte; only such a word is checked for fitting. m_pitch is the length
  // of a bordered column (32 for a grid of up to 30 rows: more border
  // below each column), m_strides[d] the distance to the next letter in
  // direction d.
  std::ptrdiff_t m_pitch = 0;
  std::vector<std::uint8_t> m_letters;
  std::array<std::ptrdiff_t, 8> m_strides;
  // The offset of the first cell of each letter, then m_next[offset];
  // kNoCell ends.
  std::array<std::uint32_t, 256> m_firstCell;
  std::vector<std::uint32_t> m_next;
  // By key length - 2.
  std::array<CSequenceIndex, kLongestKey - 1> m_sequences;
  // Bits of the sorted starts' rank taken by the row, and whether both
  // kinds of rank fit 32 bits; a grid too large for that keeps to the
  // letter cells.
  int m_rowBits = 0;
  bool m_ranksFit = false;
  // Whether the ranks fit the bits a start of an index keeps for them: a
  // larger grid (none a source holds) keeps to the letter cells and the
  // sorted starts.
  bool m_startsFit = false;
  // What trying starts has cost on this grid so far, and what it may cost
  // before the starts are sorted.
  std::size_t m_work = 0;
  std::size_t m_workBudget = 0;
  // The same for counting the places of words: kept apart, so that the
  // counts do not bring forward the sorting the searches would not need.
  std::size_t m_countWork = 0;
  CStartSuffixes m_suffixes;
  // The letter bits: sixteen columns a letter, by letter, once any grid
  // has kept them; all zero but for the letters of the grid while
  // m_bitsBuilt. Aligned for the vector loads that read them.
  std::vector<std::uint16_t, CAlignedAllocator<std::uint16_t, 16>> m_letterBits;
  bool m_bitsBuilt = false;
  // The lowest and the highest letter of the grid while m_bitsBuilt.
  std::uint8_t m_bitsLowest = 0;
  std::uint8_t m_bitsHighest = 0;
  // Whether a word that Locate would try at the letter cells is searched
  // another way: the starts are sorted, or the letters kept as bits. One
  // flag, so that the usual search pays for one test.
  bool m_notAtLetterCells = false;
  // Whether m_letters holds the grid, and m_firstCell and m_next its
  // cells; a grid kept as bits gets them only for a word the bits do not
  // serve.
  bool m_chainsBuilt = false;
  // The length of the word LocateOnBits last searched (0 for none), the
  // first place it found (its cell's place among the bits, then its
  // direction; kNoRank for none) and the starts that read it.
  static constexpr std::uint32_t kNoRank = 0xFFFFFFFF;
  std::size_t m_bitsWordSize = 0;
  std::uint32_t m_bitsFirstRank = kNoRank;
  std::size_t m_bitsStarts = 0;
  // Where the words searched next lie (WordsLieIn); empty for unknown.
  std::span<const char> m_wordsRun;
  // Whether the letter bits are searched by LocateOnWideBits.
  bool m_wideVectors = WideVectorsRun();
};
