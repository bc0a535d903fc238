// The word list's game on paper: every word of the database's buckets as
// a numbered hint with a blank of one mark a letter ("3. a loyal pet:
// _ _ _"), grouped by length as the game groups them and numbered through
// the sheet, and the answers by their numbers. Inline CSS only, nothing to
// fetch, no script. Printed, every page repeats the set's title and the
// name line in the head of the table the clues stand in.
//
// The markup can be checked by machine: each group is a tbody.group
// (data-length) of tr.clue (data-number, data-length) holding a
// span.hint and a span.blank; each answer a span.answer (data-number)
// holding a span.word.
#pragma once

#include <string>

#include "inspect/database_view.h"
#include "inspect/page_options.h"
#include "inspect/text_output.h"

// Where the answers go: after the clues, on a page of their own, or onto a
// page apart (WriteClueAnswers) that a class does not get.
enum class CClueAnswers { kAtTheEnd, kApart };

void WriteClueSheet(CTextOutput& out, const CDatabaseView& database, const CPageOptions& options,
                    CClueAnswers answers);

// The answers alone, headed by the set's title.
void WriteClueAnswers(CTextOutput& out, const CDatabaseView& database, const CPageOptions& options);

// Each page as one string.
std::string FormatClueSheet(const CDatabaseView& database, const CPageOptions& options,
                            CClueAnswers answers);
std::string FormatClueAnswers(const CDatabaseView& database, const CPageOptions& options);
