// The index behind CPuzzle::LocateWord, so that a puzzle with many words
// does not try every cell of its grid for every word.
//
// It only ever looks at starts (a cell and a direction) in the plain
// search's order, column, then row, then direction, and takes the first
// that matches, so it finds what the plain search finds. Which way a word
// is searched depends on the grid and the words searched on it so far,
// never on whether their places are counted too:
//   - A grid of up to 16 x 16, where the machine has SSE2: each letter's
//     cells kept as bits (puzzle/letter_bits.h), for every word of two
//     letters or more without a zero byte.
//   - Any other word or grid: the cells of each letter, in search order
//     (puzzle/letter_chains.h). A word is tried only at the cells of its
//     first letter, or, when it holds a letter that only a few cells of a
//     large grid hold, from those cells.
//   - For words of 2 letters, and of 3 or more, once trying letter cells
//     has cost as much as building it would (or, for 3 or more, at the
//     first such word, when the caller knows that enough words follow to
//     pay for it; see WordsWorthAnIndex): the starts from which the grid
//     reads the word's first 2 or 3 letters (puzzle/sequence_index.h).
//   - Once trying starts has cost a few times what sorting them would
//     (counted in starts tried and letters compared, over all the words of
//     the grid, and checked as a word is tried, not only after it): every
//     start sorted by what it reads (puzzle/start_suffixes.h). On a grid
//     that defeats the two ways above, a word then costs about its length
//     times a logarithm, and the time spent trying before is bounded by the
//     sorting's.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "puzzle/bordered_grid.h"
#include "puzzle/letter_bits.h"
#include "puzzle/letter_chains.h"
#include "puzzle/puzzle.h"
#include "puzzle/sequence_index.h"
#include "puzzle/start_suffixes.h"

class CWordLocator {
 public:
  // Indexes the letters of `puzzle`, whose grid must hold m_width x m_height
  // letters, both at least 1, and (m_width + 2) x (m_height + 2) fewer than
  // 2^32.
  explicit CWordLocator(const CPuzzle& puzzle);
  // An index for no grid yet: IsFor is false until Index is called.
  CWordLocator() = default;

  // Indexes the letters of `puzzle` instead, as the constructor does, in the
  // storage the last grid's index took: a source of many small puzzles then
  // allocates nothing for the second and later ones.
  void Index(const CPuzzle& puzzle);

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
  void IndexAtFirstSearch() { m_sequences[CSequenceIndex::kLongestKey - 2].m_buildAt = 0; }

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
  // would, about its length. On a grid kept as bits, the search of the
  // word has counted its starts.
  std::size_t CountPlaces(std::string_view word, const CWordLocation& first,
                          CZeroBytes zeroBytes = CZeroBytes::kMaybe) {
    // Mostly, with the letters kept as bits, the word just searched, read
    // from one start only, which is known without a call.
    if (zeroBytes == CZeroBytes::kNone && m_bits.ReadOnceAsLast(word, first)) return 1;
    return CountPlacesOtherwise(word, first, zeroBytes);
  }

  // Gives up to `most` places of `word` after `first`, its first place, in
  // search order, to `places`, when the index of sequences that serves the
  // word is built (a large grid, or one of many words), each place once as
  // CountPlaces counts them; false, giving none, when it is not.
  bool PlacesAfter(std::string_view word, const CWordLocation& first, std::size_t most,
                   std::vector<CWordLocation>& places);

  // Whether the starts of sequences of `keyLength` letters (2 or 3) are
  // indexed yet, and whether the starts are sorted, so that tests can tell
  // which way a word was found. Sorted starts also tell the section reader
  // that the grid defeated the cheaper ways, and that a search now costs
  // about its length times a logarithm.
  bool HasSequenceIndex(std::size_t keyLength) const { return m_sequences[keyLength - 2].Built(); }
  bool HasSortedStarts() const { return m_suffixes.Built(); }
  // What the searches on this grid have cost so far, in starts tried and
  // letters compared; the sorted starts are not counted.
  std::size_t SearchWork() const { return m_work; }
  // Searches the letter bits with the instructions every x86-64 processor
  // has, as one without AVX2 does, so that the tests try both ways on any
  // machine. The answers are the same.
  void KeepToNarrowVectors() { m_bits.KeepToNarrowVectors(); }

 private:
  CSequenceIndex& SequencesFor(std::string_view word) {
    return m_sequences[std::min(word.size(), CSequenceIndex::kLongestKey) - 2];
  }
  static bool HoldsZero(std::string_view word, CZeroBytes zeroBytes);
  // Where `word` holds a letter few cells of the grid hold, to be searched
  // from (see CLetterChains::kFewCells).
  std::optional<std::size_t> RareLetterOf(std::string_view word);
  bool MaySearchFromRareLetters();
  // Copies and links the letters of a grid kept as bits, for a word the
  // bits do not serve.
  void LinkCells();
  // Locate for every word the letter bits do not serve: in the index of
  // sequences, when it serves, or otherwise.
  [[gnu::noinline]] std::optional<CWordLocation> LocateNotOnBits(std::string_view word,
                                                                 CZeroBytes zeroBytes);
  [[gnu::noinline]] std::optional<CWordLocation> LocateOtherwise(std::string_view word,
                                                                 CZeroBytes zeroBytes);
  // Locate in an index that is built, for a word of at least its key's
  // length.
  std::optional<CWordLocation> LocateInIndex(const CSequenceIndex& index, std::string_view word,
                                             bool hasZero, std::size_t budget);
  void SortStarts();
  std::optional<CWordLocation> LookUpSortedStarts(std::string_view word) const;
  // Sorts the starts first, for a word whose search gave up.
  [[gnu::noinline]] std::optional<CWordLocation> SortStartsAndLookUp(std::string_view word);
  // The start of the sorted starts' rank ((column << m_rowBits | row) << 3 |
  // direction).
  CWordLocation LocationOfSortedRank(std::uint32_t rank) const;

  std::size_t CountPlacesOtherwise(std::string_view word, const CWordLocation& first,
                                   CZeroBytes zeroBytes);
  // The starts that read `word` where the letter bits do not serve.
  [[gnu::noinline]] std::size_t CountOtherwise(std::string_view word, const CWordLocation& first,
                                               CZeroBytes zeroBytes);
  std::size_t CountStarts(std::string_view word, const CWordLocation& first, bool hasZero);

  // The puzzle's own grid storage, by which IsFor knows it.
  const std::uint8_t* m_source = nullptr;
  std::size_t m_gridSize = 0;
  CBorderedGrid m_grid;
  // Whether m_grid holds the grid and m_chains its cells is theirs to say:
  // a grid kept as bits gets them only for a word the bits do not serve.
  CLetterChains m_chains;
  CLetterBits m_bits;
  // The starts PlacesAfter takes its places from, kept for the next.
  std::vector<CWordLocation> m_startsScratch;
  // By key length - 2.
  std::array<CSequenceIndex, CSequenceIndex::kLongestKey - 1> m_sequences;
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
  // What the searches and counts from rare letters have cost, and what
  // they may cost before the starts are sorted: what sorting costs.
  std::size_t m_rareLetterWork = 0;
  std::size_t m_rareLetterBudget = 0;
  CStartSuffixes m_suffixes;
  // Where the words searched next lie (WordsLieIn); empty for unknown.
  std::span<const char> m_wordsRun;
};
