#include "puzzle/nearby_places.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

bool ReadsBackwardsTheSame(std::string_view word) {
  return std::equal(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(word.size() / 2),
                    word.rbegin());
}

bool Before(const CWordLocation& a, const CWordLocation& b) {
  return std::tie(a.m_column, a.m_row, a.m_direction) <
         std::tie(b.m_column, b.m_row, b.m_direction);
}

// The start that reads the same cells from the word's other end.
CWordLocation OtherEnd(const CWordLocation& start, std::size_t length) {
  const CDirectionStep& step = kDirectionSteps[static_cast<std::size_t>(start.m_direction)];
  const int steps = static_cast<int>(length) - 1;
  return {start.m_column + steps * step.m_column, start.m_row + steps * step.m_row,
          (start.m_direction + 4) % 8};
}

}  // namespace

void CNearbyPlaces::Start(const CPuzzle& puzzle) {
  Start(puzzle, kLettersAStart * kDirectionSteps.size() * static_cast<std::size_t>(puzzle.m_width) *
                    static_cast<std::size_t>(puzzle.m_height));
}

void CNearbyPlaces::Start(const CPuzzle& puzzle, std::size_t budget) {
  m_puzzle = &puzzle;
  m_budget = budget;
  m_hasColumns = false;
}

// How many letters of `word` differ from what the grid reads from the
// start, counting up to `most` + 1; more than `most` when the word runs off
// the grid, which costs one letter of the budget.
std::size_t CNearbyPlaces::DifferencesAt(std::string_view word, const CWordLocation& start,
                                         std::size_t most) {
  const CPuzzle& puzzle = *m_puzzle;
  const CDirectionStep& step = kDirectionSteps[static_cast<std::size_t>(start.m_direction)];
  const auto last = static_cast<std::ptrdiff_t>(word.size()) - 1;
  const std::ptrdiff_t lastColumn = start.m_column + last * step.m_column;
  const std::ptrdiff_t lastRow = start.m_row + last * step.m_row;
  if (m_budget == 0) return most + 1;
  if (lastColumn < 0 || lastColumn >= puzzle.m_width || lastRow < 0 || lastRow >= puzzle.m_height) {
    --m_budget;
    return most + 1;
  }
  const std::ptrdiff_t width = puzzle.m_width;
  const std::ptrdiff_t stride = step.m_row * width + step.m_column;
  const std::uint8_t* cell = puzzle.m_grid.data() + start.m_row * width + start.m_column;
  std::size_t differences = 0;
  for (const char letter : word) {
    if (m_budget == 0) return most + 1;
    --m_budget;
    if (*cell != static_cast<std::uint8_t>(letter) && ++differences > most) return differences;
    cell += stride;
  }
  return differences;
}

std::vector<CWordLocation> CNearbyPlaces::OtherPlaces(std::string_view word,
                                                      const CWordLocation& first,
                                                      std::size_t most) {
  std::vector<CWordLocation> places;
  if (word.empty() || most == 0 || m_puzzle == nullptr) return places;
  const CPuzzle& puzzle = *m_puzzle;
  const auto width = static_cast<std::size_t>(puzzle.m_width);
  const auto height = static_cast<std::size_t>(puzzle.m_height);
  if (!m_hasColumns) {
    // Costs a look at each cell, once for all the grid's messages.
    if (m_budget < width * height) return places;
    m_budget -= width * height;
    m_columns.resize(width * height);
    for (std::size_t row = 0; row < height; ++row)
      for (std::size_t column = 0; column < width; ++column)
        m_columns[column * height + row] = puzzle.m_grid[row * width + column];
    m_hasColumns = true;
  }
  const bool palindrome = word.size() > 1 && ReadsBackwardsTheSame(word);
  // A letter reads alike in every direction: direction 0 stands for all.
  const int directions = word.size() == 1 ? 1 : 8;
  const auto firstLetter = static_cast<unsigned char>(word[0]);
  // From the first place on in search order, so that the scan ends as soon
  // as it has found what it looks for.
  const std::uint8_t* const cells = m_columns.data();
  const std::uint8_t* const end = cells + m_columns.size();
  const std::uint8_t* at = cells + static_cast<std::size_t>(first.m_column) * height +
                           static_cast<std::size_t>(first.m_row);
  while (at < end) {
    const void* found = std::memchr(at, firstLetter, static_cast<std::size_t>(end - at));
    if (found == nullptr) break;
    const auto* cell = static_cast<const std::uint8_t*>(found);
    // memchr looks at bytes many at a time: an eighth of a letter each.
    const std::size_t looked = static_cast<std::size_t>(cell - at) / 8 + 1;
    m_budget -= std::min(m_budget, looked);
    const auto offset = static_cast<std::size_t>(cell - cells);
    const int column = static_cast<int>(offset / height);
    const int row = static_cast<int>(offset % height);
    at = cell + 1;
    const bool firstCell = column == first.m_column && row == first.m_row;
    for (int direction = firstCell ? first.m_direction + 1 : 0; direction < directions;
         ++direction) {
      const CWordLocation start{column, row, direction};
      if (DifferencesAt(word, start, 0) != 0) continue;
      // A palindrome's place is met first from whichever end comes first.
      if (palindrome && Before(OtherEnd(start, word.size()), start)) continue;
      places.push_back(start);
      if (places.size() == most) return places;
    }
    if (m_budget == 0) break;
  }
  return places;
}

std::optional<CWordLocation> CNearbyPlaces::PlaceButOneLetter(std::string_view word) {
  if (word.size() < 3 || m_puzzle == nullptr) return std::nullopt;
  for (int column = 0; column < m_puzzle->m_width; ++column) {
    for (int row = 0; row < m_puzzle->m_height; ++row) {
      for (int direction = 0; direction < 8; ++direction) {
        if (m_budget == 0) return std::nullopt;
        const CWordLocation start{column, row, direction};
        if (DifferencesAt(word, start, 1) == 1) return start;
      }
    }
  }
  return std::nullopt;
}
