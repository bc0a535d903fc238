// The puzzle section: "#puzzle" with a quoted name, the grid rows, an
// optional "#puzzle_words" with one word a line, and "#puzzle_end". The
// markers count only as whole lines, case-sensitively; no directive is
// recognised inside a section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/byte_array.h"
#include "puzzle/nearby_places.h"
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
//
// A reader given an error callback (CEvents::m_errorSeen) goes on after an
// error instead, as far as the callback lets it: no puzzle and no fault
// then, and the two flags say where the reading stands.
struct CPuzzleSection {
  const CPuzzle* m_puzzle = nullptr;
  std::string m_fault;
  // The current line is a directive that the broken section did not take
  // (a "#puzzle" where its "#puzzle_end" was missing): the caller reads it
  // next, as if it had just come.
  bool m_lineLeft = false;
  // The callback asked to read no more.
  bool m_stopped = false;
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
  // Called with the text of each error, at the line just read; returns
  // whether to read on. Empty: the first error ends the section as its
  // fault.
  using CErrorSeen = std::function<bool(std::string text)>;
  struct CEvents {
    CRepeatSeen m_repeatSeen;
    CWarningSeen m_warningSeen;
    CErrorSeen m_errorSeen;
  };

  // Reads the section whose "#puzzle" line, line `line` of the source,
  // ended in `rest` (none when the directive ended the line), from the
  // lines that follow it.
  //
  // Reading on after an error, a wrong word is passed over and the next
  // word read; a section whose rows or name are wrong is passed over to
  // its "#puzzle_end", or to a directive that shows it to lack one.
  CPuzzleSection Read(std::optional<std::string_view> rest, std::uint32_t line, CLineSource& lines,
                      const CEvents& events);

 private:
  // How a part of the section ended: at its marker, or after an error
  // with the rest of the section to pass over (from the current line, or
  // from the next), or for good (the source's end, or a stop).
  enum class CFlow { kOn, kPassOverFromHere, kPassOverFromNext, kDone };

  CFlow ReadRows(CLineSource& lines, CPuzzle& puzzle, std::string_view& marker);
  CFlow ReadWords(CLineSource& source, CPuzzle& puzzle);
  void PassOver(CLineSource& lines, CFlow flow);
  // Tells of an error; false when reading is to stop.
  bool Error(std::string text);
  // Tells of the line source's own fault; false when reading is to stop.
  bool LineFailed(CLineSource& lines);
  // Tells of the source's end inside the section.
  void EndOfSource(CLineSource& lines);
  std::string WhereThePuzzleBegan(CLineSource& lines) const;
  // The hint behind an error of `line`, a row or a word: a directive that
  // shows the section to lack its end, or a slip of a marker.
  std::string MarkerHint(CLineSource& lines, std::string_view line);
  std::string NotFoundHint(CLineSource& lines, const CPuzzle& puzzle, std::string_view word);
  std::string DescribePlaces(CLineSource& lines, std::string_view word, std::size_t places,
                             const CWordLocation& first);

  // The section being read, and what it was given.
  CPuzzleSection m_section;
  const CEvents* m_events = nullptr;
  bool m_hadError = false;
  std::array<char, kPuzzleNameCapacity - 1> m_nameStorage{};
  std::string_view m_name;
  bool m_named = false;
  std::uint32_t m_line = 0;
  // The scans of the messages about this grid's words.
  CNearbyPlaces m_nearby;
  std::vector<CWordLocation> m_otherPlaces;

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
