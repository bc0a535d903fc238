// The students' sheet as one self-contained web page: the title and the
// info text, then each puzzle's grid without marks and its word list
// beside it (below it on paper), one puzzle per printed page, each grid
// across the page's width (print_layout.h). Inline CSS only, nothing to
// fetch, no script.
//
// The markup follows the answer key's: every puzzle is a section.puzzle
// with an h2 (its name), a table.grid (data-width, data-height) of td
// letters, and an ol.words whose li hold a span.word.
#pragma once

#include <string>
#include <vector>

#include "inspect/decoded_database.h"

// Puzzle i is headed names[i] (UTF-8) where there is one, else "Puzzle
// i + 1".
std::string FormatWorksheetPage(const CDecodedDatabase& database,
                                const std::vector<std::string>& names);
