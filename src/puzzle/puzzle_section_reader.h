// The puzzle section: "#puzzle" with a quoted name, the grid rows, an
// optional "#puzzle_words" with one word a line, and "#puzzle_end". The
// markers count only as whole lines, case-sensitively; no directive is
// recognised inside a section.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/byte_array.h"
#include "puzzle/placement_set.h"
#include "puzzle/puzzle.h"
#include "puzzle/word_locator.h"
#include "puzzle/word_set.h"
#include "source/source_lines.h"

// The catalogue counts its puzzles in 16 bits.
inline constexpr std::size_t kMaxPuzzles = 65535;
inline constexpr std::string_view kTooManyPuzzles = "Too many puzzles!";

// What reading one section gave: the puzzle, or the fault's text. An empty
// fault with no puzzle means that the line source failed; its own fault
// stands. The puzzle is the reader's, good until it reads the next.
struct CPuzzleSection {
  const CPuzzle* m_puzzle = nullptr;
  std::string m_fault;
};

class CPuzzleSectionReader {
 public:
  // Called with each word listed again in the same puzzle, which is passed
  // over. Empty when nobody will see it.
  using CRepeatSeen = std::function<void(std::string_view word)>;
  // Called with the text of a warning about the line just read: an empty
  // puzzle, or a word that the grid reads in more than one place. Empty
  // when nobody will see them, which spares counting the places.
  using CWarningSeen = std::function<void(std::string text)>;

  // Reads the section whose "#puzzle" line ended in `rest` (none when the
  // directive ended the line), from the lines that follow it.
  CPuzzleSection Read(std::optional<std::string_view> rest, CLineSource& lines,
                      const CRepeatSeen& repeatSeen, const CWarningSeen& warningSeen);

 private:
  // Each reads up to its marker, and gives the fault (empty for a failed
  // line); none on success.
  std::optional<std::string> ReadRows(CLineSource& lines, CPuzzle& puzzle,
                                      std::string_view& marker);
  std::optional<std::string> ReadWords(CLineSource& lines, CPuzzle& puzzle,
                                       const CRepeatSeen& repeatSeen,
                                       const CWarningSeen& warningSeen);

  // One puzzle serves every section, so that the storage of its rows and
  // placements is taken once: they are read straight into it.
  CPuzzle m_puzzle;
  // The words listed so far, by their placements, and by their letters
  // once searching has become costly.
  CPlacementSet m_placementsSeen;
  CWordSet m_listedWords;
  // The search index, whose storage serves puzzle after puzzle.
  CWordLocator m_locator;
};
