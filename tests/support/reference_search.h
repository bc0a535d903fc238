// The plain searches the locator is held to: every start tried in turn,
// column, then row, then direction, with nothing kept between words.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "puzzle/puzzle.h"

// Where `word` first reads in `puzzle`, trying start columns left to
// right, then rows top to bottom, then directions 0 to 7; none when it
// does not, or the grid has no cells.
std::optional<CWordLocation> ScanForWord(const CPuzzle& puzzle, std::string_view word);

// The number of places where `word` reads in `grid`, over every start cell
// and all eight directions, counting at most `limit`. A place is a run of
// cells: a word that reads the same backwards (a palindrome, or a single
// letter) is counted once for the cells it lies on, not once per reading.
// An empty word has one place in a grid with cells. Bytes compare exactly.
std::size_t ScanForPlaces(const CPuzzle& grid, std::string_view word, std::size_t limit);
