// The names of a source's puzzles, which the database does not keep: the
// quoted text of each "#puzzle" line, in order, for the printed pages; and
// each puzzle's rows, by which the source is known to be the database's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/database_view.h"
#include "platform/byte_stream.h"
#include "platform/result.h"

struct CSourcePuzzle {
  std::string m_name;               // in UTF-8
  std::vector<std::string> m_rows;  // in Palm Latin, as the converter reads them
};

// The puzzles of `source`, read by the converter's own reader
// (source/source_lines.h), so that its lines and its encoding are judged
// as a conversion judges them: blank and comment lines skipped and never
// deciding the encoding, no directive inside a puzzle section, the word
// list running to the end. A "#puzzle" line without a quoted name gives a
// name of "". Reading stops at a line the converter would refuse.
std::vector<CSourcePuzzle> ReadSourcePuzzles(CByteStream& source);

// True when `bytes`, the start of a file, read as a plexary source: its
// first significant line (within them) begins with one of its directives.
bool LooksLikeASource(std::string_view bytes);

// The names of the puzzles of `source`, as ReadSourcePuzzles reads them,
// each puzzle's rows held against `database` as they are read and then
// let go; or why they cannot name those of `database`: another number of
// puzzles, or a puzzle whose rows are not its grid.
CResult<std::vector<std::string>> ReadPuzzleNames(CByteStream& source,
                                                  const CDatabaseView& database,
                                                  const std::string& path);
