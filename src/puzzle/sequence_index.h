// The locator's way for a large grid or many words: the starts from which
// the grid reads at least a key's length of letters (2 or 3), grouped by a
// hash of those letters, each group in search order. A start is kept as
// one number: its tag, the letter after the key (or 0 where the grid ends
// first), in the top byte, and below it its rank (its cell's offset in the
// bordered grid, then its direction, which keeps the search order).
// Together, so that a look-up that tries a start finds its rank where it
// read its tag, in the same cache line. On a large grid nearly every start
// a look-up offers whose tag matches is a match, so a word then costs
// about its own length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "puzzle/bordered_grid.h"
#include "puzzle/scratch_array.h"

class CSequenceIndex {
 public:
  // The longest key, the one of words of 3 letters or more.
  static constexpr std::size_t kLongestKey = 3;

  // Indexes the starts of `grid` by their first `keyLength` letters (2 or
  // 3). The grid's ranks must fit the bits a start keeps for them (Fits).
  void Build(const CBorderedGrid& grid, std::size_t keyLength);
  bool Built() const { return m_built; }
  void Forget() { m_built = false; }
  // Forgets the index and gives its storage back.
  void Release();
  // Whether every rank of a grid of `borderedSize` bytes fits a start.
  static bool Fits(std::size_t borderedSize);

  // The first place in search order from which `grid` reads `word`, at
  // least the key's length; adds the starts tried and letters compared to
  // `work`, and gives up, setting `gaveUp`, once that passes `budget`. An
  // index of kLongestKey first asks ahead, as AskAheadAfter, for the line
  // after the word in `wordsRun`.
  std::optional<CWordLocation> LookUp(const CBorderedGrid& grid, std::string_view word,
                                      bool hasZero, std::size_t& work, std::size_t budget,
                                      bool& gaveUp, std::span<const char> wordsRun) const;
  // The starts of the word's group from which `grid` reads `word`, whose
  // first place is `first`; adds what it cost to `work`.
  std::size_t CountStarts(const CBorderedGrid& grid, std::string_view word, bool hasZero,
                          const CWordLocation& first, std::size_t& work) const;
  // Calls `accept` with each start after `first` (the word's first place)
  // from which `grid` reads `word`, in search order, until it returns
  // false; adds what it cost to `work`.
  void ForStartsAfter(const CBorderedGrid& grid, std::string_view word, bool hasZero,
                      const CWordLocation& first, std::size_t& work,
                      const std::function<bool(const CWordLocation&)>& accept) const;
  // Asks the memory for the look-up of the line after `word`, where the
  // words lie one a line in `run`: a large grid's look-up lands at random
  // in megabytes, and the search of this word meanwhile hides the wait. A
  // word that does not lie there asks for nothing. Only for an index of
  // kLongestKey.
  void AskAheadAfter(std::string_view word, std::span<const char> run) const;

  // Starts tried at letter cells for words this index would have served,
  // and how many make the next such word build it first: the locator's
  // reckoning, kept with the index it decides on.
  std::size_t m_tried = 0;
  std::size_t m_buildAt = 0;

 private:
  template <std::size_t kKeyLength>
  void BuildFor(const CBorderedGrid& grid);
  template <std::size_t kKeyLength>
  std::optional<CWordLocation> LookUpBy(const CBorderedGrid& grid, std::string_view word,
                                        bool hasZero, std::size_t& work, std::size_t budget,
                                        bool& gaveUp) const;
  void AskAhead(std::string_view word, std::span<const char> run) const;
  template <std::size_t kKeyLength>
  void VisitGroupAfter(const CBorderedGrid& grid, std::string_view word, bool hasZero,
                       const CWordLocation& first, std::size_t& work,
                       const std::function<bool(const CWordLocation&)>& accept) const;
  template <std::size_t kKeyLength>
  std::size_t CountInGroup(const CBorderedGrid& grid, std::string_view word, bool hasZero,
                           const CWordLocation& first, std::size_t& work) const;

  bool m_built = false;
  std::size_t m_keyLength = 0;
  int m_hashBits = 0;
  // Group g is [m_groupEnds[g], m_groupEnds[g + 1]) of m_starts.
  std::vector<std::uint32_t> m_groupEnds;
  CScratchArray<std::uint32_t> m_starts;
  // Scratch of the building: each start's group, in the order visited.
  CScratchArray<std::uint16_t> m_groupOf;
};
