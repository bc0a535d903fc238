// A puzzle made straight from its rows, for tests of the grid and locator.
#pragma once

#include <string>
#include <vector>

#include "puzzle/puzzle.h"

inline CPuzzle Grid(const std::vector<std::string>& rows) {
  CPuzzle puzzle;
  for (const auto& row : rows) AppendBytes(puzzle.m_grid, row);
  puzzle.m_height = static_cast<std::int32_t>(rows.size());
  puzzle.m_width = rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size());
  return puzzle;
}
