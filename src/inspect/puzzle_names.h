// The names of a source's puzzles, which the database does not keep: the
// quoted text of each "#puzzle" line, in order, for the printed pages.
#pragma once

#include <string>
#include <vector>

#include "platform/byte_stream.h"

// The puzzle names of `source`, in UTF-8, read by the converter's own
// reader (source/source_lines.h), so that its lines and its encoding are
// judged as a conversion judges them: blank and comment lines skipped and
// never deciding the encoding, no directive inside a puzzle section, the
// word list running to the end. A "#puzzle" line without a quoted name
// gives "". Reading stops at a line the converter would refuse.
std::vector<std::string> ReadPuzzleNames(CByteStream& source);
