// A draft: a plexary source in which a puzzle may have no grid rows, its
// "#puzzle" line followed at once by "#puzzle_words" and its words. The
// draft is read with the converter's reader and checked as the converter
// checks a source, directive by directive, with the converter's own
// functions and messages: every fault plexary would report in the source
// made from it is reported here first, at the draft's own line. A puzzle
// drawn already is read by the converter's puzzle section; the word list
// by its word buckets.
//
// Nothing is kept a line: the reader hands out each puzzle to be made as
// it comes, with where its rows go and which of its word lines are to be
// written again in the puzzle's case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generate/letter_case.h"
#include "generate/line_error.h"
#include "generate/pushed_back_lines.h"
#include "generate/puzzle_shape.h"
#include "generate/word_rules.h"
#include "platform/memory_bytes.h"
#include "puzzle/puzzle_section_reader.h"
#include "source/source_lines.h"
#include "words/word_buckets.h"

// Bytes of the draft from m_begin to m_end (an insertion where they are
// equal) to be given as m_text.
struct CDraftEdit {
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  std::string m_text;
};

struct CDraftPuzzle {
  std::uint32_t m_line = 0;  // of its "#puzzle" line
  // Where its rows go: just behind the "#puzzle" line, with that line's
  // line end.
  std::size_t m_rowsAt = 0;
  std::string m_lineEnd;
  CPuzzleShape m_shape;
  // Each word once, in Palm Latin and the puzzle's case, and its line.
  std::vector<std::string> m_words;
  std::vector<std::uint32_t> m_lines;
  // Its word lines written in the puzzle's case, in draft order.
  std::vector<CDraftEdit> m_rewrites;
};

class CDraftReader {
 public:
  // `bytes` must outlive the reader.
  CDraftReader(std::string_view bytes, CLetterCase letterCase);

  enum class CStatus { kPuzzle, kEnd, kFailed };
  // Reads on to the next puzzle to be made and gives it; kEnd at the end of
  // the draft, kFailed at a fault (Fault()). Warnings on the way are kept.
  CStatus Next(CDraftPuzzle& puzzle);

  const CLineError& Fault() const { return m_fault; }
  // The warnings so far, in draft order, and they are gone.
  std::vector<CLineError> TakeWarnings() { return std::move(m_warnings); }
  // The draft's encoding, as far as its lines read so far tell (see
  // CSourceLines::IsUtf8).
  bool IsUtf8() const { return m_lines.IsUtf8(); }

 private:
  CStatus Fail(std::string text);
  CStatus FailLine() { return Fail(std::string(m_lines.Fault())); }
  CStatus Directive(CDraftPuzzle& puzzle);
  CStatus Puzzle(std::optional<std::string_view> rest, CDraftPuzzle& puzzle);
  // `line` is the puzzle's "#puzzle" line.
  CStatus DrawnPuzzle(std::optional<std::string_view> rest, std::uint32_t line);
  CStatus PuzzleToMake(std::string_view rest, CDraftPuzzle& puzzle);
  CStatus Words(CDraftPuzzle& puzzle);
  // Warns of each word listed again and keeps its first listing only.
  void PassOverRepeats(CDraftPuzzle& puzzle);
  CStatus WordList();
  void Warn(std::string text) { m_warnings.push_back({m_lines.LineNumber(), std::move(text)}); }
  // The current line written in the puzzle's case, as the draft has it.
  std::optional<CDraftEdit> Rewritten(std::string_view text) const;
  std::string LineEndBehind(std::size_t offset) const;

  std::string_view m_bytes;
  CLetterCase m_case;
  CMemoryBytes m_stream;
  CSourceLines m_lines;
  CPushedBackLines m_pushedBack;
  std::unique_ptr<CPuzzleSectionReader> m_sections;
  CWordBuckets m_wordList;
  std::size_t m_puzzles = 0;
  CLineError m_fault;
  std::vector<CLineError> m_warnings;
};
