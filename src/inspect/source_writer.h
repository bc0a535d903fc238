// plexary-inspect --source: the plexary source of a database, written so
// that converting it without options gives the same file byte for byte.
// The database keeps no puzzle names, so the puzzles are "Puzzle 1", ...;
// everything else in the file comes back from the source.
#pragma once

#include <string>
#include <string_view>

#include "inspect/database_decoder.h"
#include "inspect/database_view.h"
#include "inspect/text_output.h"

enum class CSourceCharset {
  kUtf8,       // with a byte order mark, so the converter takes it as UTF-8
  kPalmLatin,  // the database's own bytes
};

// UTF-8 when the character of every byte of the database's texts converts
// back to that byte, else Palm Latin.
CSourceCharset ChooseSourceCharset(const CDatabaseView& database);

// The source: a comment naming `madeFrom`, "#title", "#Info" unless the
// info text is empty, each puzzle with its rows and its words in stored
// order, then "#words" with every bucket's entries, shortest words first.
// Only for a database that CheckSourceCanBeWritten (source_check.h)
// accepts does it convert back to the same bytes. In Palm Latin, a file
// that would otherwise be valid UTF-8, which the converter would read as
// UTF-8, gets a byte that is not behind its title, and a comment saying so.
void WriteSource(CTextOutput& out, const CDatabaseView& database, std::string_view madeFrom,
                 CSourceCharset charset);

// The source as one string.
std::string FormatSource(const CDatabaseView& database, std::string_view madeFrom,
                         CSourceCharset charset);

// True when `start`, the first bytes of a file, show a source that
// FormatSource wrote: a later --source replaces it without asking.
bool IsSourceOfOurs(std::string_view start);

// Checks the database and formats its source in the charset chosen for it,
// as one string. False, with `refusal`, when no source converts back to it.
bool MakeSource(const CDatabaseView& database, std::string_view madeFrom, std::string& source,
                CDecodeError& refusal);
