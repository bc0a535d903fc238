// The report plexary-inspect prints: the container, the catalogue, every
// puzzle with its grid and the words read back along their placements,
// and every word bucket with its words and texts.
#pragma once

#include <string>
#include <string_view>

#include "inspect/database_view.h"
#include "inspect/text_output.h"

// The report of a decoded database read from `fileName`. With `colour`,
// the grid letters that belong to a word are highlighted with terminal
// escape sequences; every text from the file is shown through
// PalmTextToUtf8, so the file itself never puts a control byte on screen.
void WriteTextReport(CTextOutput& out, const CDatabaseView& database, std::string_view fileName,
                     bool colour);

// The report as one string.
std::string FormatTextReport(const CDatabaseView& database, std::string_view fileName, bool colour);
