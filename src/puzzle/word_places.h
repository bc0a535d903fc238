// How often a word can be read in a grid, for the guarantee that each
// puzzle word has exactly one place: whatever start the search tries first,
// it then finds the place the author (or the generator) meant.
#pragma once

#include <cstddef>
#include <string_view>

#include "puzzle/puzzle.h"

// The number of places where `word` reads in `grid`, over every start cell
// and all eight directions, counting at most `limit`. A place is a run of
// cells: a word that reads the same backwards (a palindrome, or a single
// letter) is counted once for the cells it lies on, not once per reading.
// An empty word has one place in a grid with cells. Bytes compare exactly.
// Requires a complete grid (m_width x m_height letters).
std::size_t CountPlaces(const CPuzzle& grid, std::string_view word, std::size_t limit);
