#include "puzzle/word_places.h"

#include <algorithm>

namespace {

bool ReadsBackwardsTheSame(std::string_view word) {
  return std::equal(word.begin(), word.begin() + word.size() / 2, word.rbegin());
}

}  // namespace

std::size_t CountPlaces(const CPuzzle& grid, std::string_view word, std::size_t limit) {
  if (limit == 0 || grid.m_width <= 0 || grid.m_height <= 0) return 0;
  if (word.empty()) return 1;
  // Each place of a palindrome reads once in a direction of 0 to 3 and once
  // in the opposite one, from its other end; a letter reads in all eight.
  const int directions = word.size() == 1 ? 1 : (ReadsBackwardsTheSame(word) ? 4 : 8);
  const auto first = static_cast<std::uint8_t>(word[0]);
  std::size_t count = 0;
  for (int row = 0; row < grid.m_height; ++row) {
    for (int column = 0; column < grid.m_width; ++column) {
      if (grid.CellAt(column, row) != first) continue;
      for (int direction = 0; direction < directions; ++direction) {
        int c = column;
        int r = row;
        std::size_t i = 1;
        while (i < word.size() && grid.Step(c, r, direction) &&
               grid.CellAt(c, r) == static_cast<std::uint8_t>(word[i]))
          ++i;
        if (i == word.size() && ++count == limit) return count;
      }
    }
  }
  return count;
}
