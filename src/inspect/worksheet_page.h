// The students' sheet as one self-contained web page: each puzzle on a
// printed page of its own, headed by the set's title, a line for the
// student's name and the date, the puzzle's name with its size and word
// count, and the info text as the instruction; then its grid without
// marks and its word bank, alphabetical unless the options keep the
// source's order. Inline CSS only, nothing to fetch, no script.
//
// The markup follows the answer key's: every puzzle is a section.puzzle
// with an h2 (its name, its facts in a small), a table.grid (data-width,
// data-height) of td letters, and ol.words whose li hold a span.word.
#pragma once

#include <string>

#include "inspect/database_view.h"
#include "inspect/page_options.h"
#include "inspect/text_output.h"

void WriteWorksheetPage(CTextOutput& out, const CDatabaseView& database,
                        const CPageOptions& options);

// The page as one string.
std::string FormatWorksheetPage(const CDatabaseView& database, const CPageOptions& options);
