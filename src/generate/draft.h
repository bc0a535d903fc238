// A draft: a plexary source in which a puzzle may have no grid rows, its
// "#puzzle" line followed directly by "#puzzle_words" and its words. The
// reader finds those puzzles and where their rows are to go, and leaves
// every byte of the draft where it is, so that the source made from it
// differs only by the lines put in.
//
// Lines are read as the converter reads them: split at LF, a byte 0x1A
// ends the text, a UTF-8 byte order mark at the start is skipped, trailing
// control bytes are cut, blank and comment lines are skipped, and the
// encoding is judged on the whole text. Only the lines before "#words"
// are looked at; the word list runs to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generate/line_error.h"
#include "generate/puzzle_shape.h"
#include "generate/word_rules.h"

struct CDraftPuzzle {
  std::uint32_t m_line = 0;  // of its "#puzzle" line
  // Where its rows go: just behind the "#puzzle" line.
  std::size_t m_rowsAt = 0;
  // The line end the rows get, that of the "#puzzle" line.
  std::string m_lineEnd;
  CPuzzleShape m_shape;
  std::vector<CDraftWord> m_words;
};

struct CDraft {
  // True when the draft is UTF-8: its lines were converted to Palm Latin,
  // and what is written into it goes back to UTF-8.
  bool m_utf8 = false;
  // True when letters put into it are to be written in UTF-8: for a UTF-8
  // draft, and for one in plain ASCII, which reads the same either way.
  bool m_writeUtf8 = false;
  // Where a line can go at the top (behind a byte order mark), and the
  // line end of the first line.
  std::size_t m_topAt = 0;
  std::string m_firstLineEnd = "\n";
  // The puzzles without rows, in draft order.
  std::vector<CDraftPuzzle> m_puzzles;
};

// Reads `bytes`. Returns false with `error` set when a puzzle section does
// not end, a "#puzzle" line is malformed, or a line looked at cannot be
// read (a NUL byte, not UTF-8 in a UTF-8 draft, longer than 511
// characters); the texts are the converter's.
bool ReadDraft(std::string_view bytes, CDraft& draft, CLineError& error);
