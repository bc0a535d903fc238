// What a message about a word tells beside its first place: the other
// places the grid reads it in (the cells to change when it should read
// once), and for a word the grid does not hold, a place that reads it
// but for one letter (the likely slip). Both scan the grid in the search
// order of CPuzzle::LocateWord, column, then row, then direction.
//
// Each letter looked at counts against a budget for the grid, so that a
// grid built to be costly (one letter everywhere, words that all but
// match) costs its messages no more than a few readings of the grid: a
// scan whose budget runs out stops with what it found.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "puzzle/puzzle.h"

class CNearbyPlaces {
 public:
  // What the messages of one grid may spend: this many letters looked at
  // for each start of the grid (a cell and a direction).
  static constexpr std::size_t kLettersAStart = 4;

  // Scans `puzzle` from now on, with the budget of its size (or `budget`),
  // which must not change while it is scanned.
  void Start(const CPuzzle& puzzle);
  void Start(const CPuzzle& puzzle, std::size_t budget);
  std::size_t Budget() const { return m_budget; }

  // Up to `most` places of `word` after `first`, its first place, in
  // search order. A word that reads the same backwards is one place
  // however it is read, and a word of one letter one place a cell, as
  // counts of places have it.
  std::vector<CWordLocation> OtherPlaces(std::string_view word, const CWordLocation& first,
                                         std::size_t most);

  // The first place, in search order, where the grid reads `word` but for
  // exactly one letter; none for a word of fewer than 3 letters, in which
  // one letter in two or three is no slip but another word.
  std::optional<CWordLocation> PlaceButOneLetter(std::string_view word);

 private:
  std::size_t DifferencesAt(std::string_view word, const CWordLocation& start, std::size_t most);

  const CPuzzle* m_puzzle = nullptr;
  std::size_t m_budget = 0;
  // The letters column by column, where the cells of a letter are found
  // in search order at the speed of memchr; made at the first scan.
  std::vector<std::uint8_t> m_columns;
  bool m_hasColumns = false;
};
