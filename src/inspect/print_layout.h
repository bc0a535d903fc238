// How a puzzle's grid is sized on paper: as wide as the page, with square
// cells, unless that would make it too tall for the page with its heading
// and word list below it. The page is what A4 and Letter have in common
// inside the margins, so one layout prints on either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "inspect/decoded_database.h"

// Millimetres of the margin on every side of a printed page.
inline constexpr double kPageMargin = 12.0;

// The print rules for the grid of the puzzle whose section has the id
// `sectionId`, when its word list below the grid takes `listLines` lines:
// the board (and the table in it) across the page, cell heights and
// letter size in millimetres. Empty for a puzzle without cells.
std::string PrintGridStyle(const CDecodedPuzzle& puzzle, const std::string& sectionId,
                           std::size_t listLines);

// The @page rule both pages use.
std::string PageRule();

// The style both pages start with: the colours, the font and the headings.
std::string_view BaseStyle();
