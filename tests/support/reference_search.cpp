/*
 * Reads a word off the grid from each start cell and direction in turn. MatchesAt does the reading
 * for both searches: ScanForWord returns at its first hit, so its loop order decides which of
 * several places is reported, while ScanForPlaces counts hits and cuts down the directions so that
 * a place isn't counted from both ends.
 */
#include "support/reference_search.h"

#include <algorithm>
#include <cstdint>

namespace {

bool MatchesAt(const CPuzzle& puzzle, std::string_view word, int column, int row, int direction) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i > 0 && !puzzle.Step(column, row, direction)) return false;
    // The cast lets bytes above 127 match where char is signed: 0xE9 would otherwise compare as
    // -23, not 233.
    if (puzzle.CellAt(column, row) != static_cast<std::uint8_t>(word[i])) return false;
  }
  return true;
}

bool ReadsBackwardsTheSame(std::string_view word) {
  // Half the length is enough: ABA compares one pair and leaves the middle letter out.
  return std::equal(word.begin(), word.begin() + word.size() / 2, word.rbegin());
}

}  // namespace

std::optional<CWordLocation> ScanForWord(const CPuzzle& puzzle, std::string_view word) {
  if (puzzle.m_width <= 0 || puzzle.m_height <= 0) return std::nullopt;
  for (int column = 0; column < puzzle.m_width; ++column) {
    for (int row = 0; row < puzzle.m_height; ++row) {
      for (int direction = 0; direction < 8; ++direction) {
        if (MatchesAt(puzzle, word, column, row, direction))
          return CWordLocation{column, row, direction};
      }
    }
  }
  return std::nullopt;
}

std::size_t ScanForPlaces(const CPuzzle& grid, std::string_view word, std::size_t limit) {
  if (limit == 0 || grid.m_width <= 0 || grid.m_height <= 0) return 0;
  if (word.empty()) return 1;
  // Each place of a palindrome reads once in a direction of 0 to 3 and once
  // in the opposite one, from its other end; a letter reads in all eight.
  const int directions = word.size() == 1 ? 1 : (ReadsBackwardsTheSame(word) ? 4 : 8);
  std::size_t count = 0;
  for (int row = 0; row < grid.m_height; ++row) {
    for (int column = 0; column < grid.m_width; ++column) {
      for (int direction = 0; direction < directions; ++direction) {
        // The count rises only on a match, and with a limit of 2 the second match ends the scan at
        // once.
        if (MatchesAt(grid, word, column, row, direction) && ++count == limit) return count;
      }
    }
  }
  return count;
}
