/*
 * Turns placement codes into grid cells, letters and display text. PlacementCells steps from the
 * first cell along the heading, and SpellPlacement reads the grid at the indexes it returns.
 * Neither checks bounds, so PlacementFits must hold first.
 */
#include "inspect/decoded_database.h"

namespace {

// Same order as kCompassSteps, since one direction code indexes both: 2 is E here and {1, 0}
// there.
constexpr std::array<std::string_view, 8> kHeadings = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

bool Inside(int column, int row, int width, int height) {
  return column >= 0 && column < width && row >= 0 && row < height;
}

}  // namespace

char CDecodedPuzzle::CellAt(int column, int row) const {
  return m_grid[static_cast<std::size_t>(row) * m_width + static_cast<std::size_t>(column)];
}

std::string_view CompassHeading(std::uint8_t direction) {
  return direction < kHeadings.size() ? kHeadings[direction] : "?";
}

std::string DescribeCell(std::size_t column, std::size_t row) {
  return "column " + std::to_string(column + 1) + ", row " + std::to_string(row + 1);
}

bool PlacementFits(const CDecodedPlacement& placement, int width, int height) {
  if (placement.m_direction >= kCompassSteps.size()) return false;
  if (!Inside(placement.m_column, placement.m_row, width, height)) return false;
  // With no letters there is no last cell to test, but the start must still be inside.
  if (placement.m_length == 0) return true;
  const CCompassStep step = kCompassSteps[placement.m_direction];
  // A straight run that starts inside can only leave at its far end: from column 2, length 4
  // heading W ends at 2 - 3 = -1 and fails.
  const int last = placement.m_length - 1;
  return Inside(placement.m_column + last * step.m_column, placement.m_row + last * step.m_row,
                width, height);
}

std::vector<std::size_t> PlacementCells(const CDecodedPuzzle& puzzle,
                                        const CDecodedPlacement& placement) {
  // The mask keeps the index within the eight steps; code 9 would walk as 1, NE.
  const CCompassStep step = kCompassSteps[placement.m_direction & 7];
  std::vector<std::size_t> cells;
  cells.reserve(placement.m_length);
  for (int i = 0; i < placement.m_length; ++i) {
    const int column = placement.m_column + i * step.m_column;
    const int row = placement.m_row + i * step.m_row;
    cells.push_back(static_cast<std::size_t>(row) * puzzle.m_width +
                    static_cast<std::size_t>(column));
  }
  return cells;
}

std::string SpellPlacement(const CDecodedPuzzle& puzzle, const CDecodedPlacement& placement) {
  std::string word;
  for (std::size_t cell : PlacementCells(puzzle, placement)) word.push_back(puzzle.m_grid[cell]);
  return word;
}
