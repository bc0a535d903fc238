// The answer key as one self-contained web page: the database summary and
// its word buckets (on screen only), and each puzzle as a grid of letter
// cells with every word's cells marked in that word's colour, and its list
// of words with where each lies. Inline CSS only: no script, no fonts or
// images to fetch. Printed, each puzzle takes a page of its own headed by
// the set's title (print_layout.h).
//
// Every word has a number, its place in the list: it stands in the word's
// swatch in the list and at the start of its stroke over the grid, so that
// a print in grey still tells the words apart. The list is in the options'
// word order, the students' bank's.
//
// The markup is stable so that it can be checked by machine: every puzzle
// is a section.puzzle holding a table.grid (data-width, data-height) of
// td cells whose data-words lists the numbers of the words through that
// cell (as the list shows them, from 1, the smallest first), and ol.words
// whose li carry data-word (the word's place among the puzzle's
// placements, from 0), data-number (its number), data-column and data-row
// (as stored, from 0), data-heading and data-length. A cell names its
// words only by their numbers, each word is spelt once, in the list, so
// that the page grows with the letters of its words, not with their
// squares; a pointer on a cell shows its numbers.
#pragma once

#include <string>
#include <string_view>

#include "inspect/database_view.h"
#include "inspect/page_options.h"
#include "inspect/text_output.h"

void WriteHtmlPage(CTextOutput& out, const CDatabaseView& database, std::string_view fileName,
                   const CPageOptions& options = {});

// The page as one string.
std::string FormatHtmlPage(const CDatabaseView& database, std::string_view fileName,
                           const CPageOptions& options = {});
