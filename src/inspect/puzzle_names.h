// The names of a source's puzzles, which the database does not keep: the
// quoted text of each "#puzzle" line, in order, for the printed pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The puzzle names of the source `bytes`, in UTF-8: read as the converter
// reads the source (lines split at LF, a byte 0x1A ends it, blank and
// comment lines skipped, no directive inside a puzzle section, the word
// list runs to the end), from UTF-8 when the source is UTF-8, else from
// Palm Latin. A "#puzzle" line without a quoted name gives "".
std::vector<std::string> ReadPuzzleNames(std::string_view bytes);
