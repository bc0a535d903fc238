// The answer key as one self-contained web page: the database summary,
// each puzzle as a grid of letter cells with every word's cells marked in
// that word's colour, the puzzle's word list beside its grid, and the word
// buckets as tables. Inline CSS only: no script, no fonts or images to
// fetch. When printed, each puzzle starts a page of its own.
//
// The markup is stable so that it can be checked by machine: every puzzle
// is a section.puzzle holding a table.grid (data-width, data-height) of
// td cells whose data-words lists the indexes of the words through that
// cell, and an ol.words whose li carry data-word, data-column, data-row,
// data-heading and data-length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/decoded_database.h"

// Puzzle i is headed names[i] (UTF-8) where there is one, else "Puzzle
// i + 1". Printed, the technical tables are left out and each grid spans
// the page's width (print_layout.h).
std::string FormatHtmlPage(const CDecodedDatabase& database, std::string_view fileName,
                           const std::vector<std::string>& names = {});

// The markup-safe heading of puzzle `index`, as above.
std::string PuzzleName(const std::vector<std::string>& names, std::size_t index);
