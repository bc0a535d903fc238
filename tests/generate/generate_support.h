// Checks shared by the tests of plexary-generate: a made source is
// converted by the converter, read back with the independent decoder of
// plexary-inspect, and each of its grids searched afresh.
#pragma once

#include <string>
#include <vector>

#include "generate/generator.h"
#include "inspect/decoded_database.h"
#include "support/scratch_dir.h"

// A draft puzzle as the test wrote it, in Palm Latin.
struct CExpectedPuzzle {
  std::vector<std::string> m_words;
  // True for a puzzle the draft drew itself, which forbidden words may
  // read in: they keep out of the grids made only.
  bool m_drawn = false;
};

// Converts `source` (whose title must be "Made") in `dir` and checks that
// its puzzles, in order, hold `puzzles`' words: each placement spells its
// word, each word reads exactly once in its grid, and no word of
// `forbidden` reads at all. Failures name `label`. Gives the puzzles as
// the database holds them.
std::vector<CDecodedPuzzle> ExpectSoundSource(const CScratchDir& dir, const std::string& source,
                                              const std::vector<CExpectedPuzzle>& puzzles,
                                              const std::vector<std::string>& forbidden,
                                              const std::string& label);

// `source` without its first line and without the rows put in behind each
// "#puzzle" line from the `firstMade`th on (every row up to a blank or
// comment line or a marker): for a draft whose puzzles from there on have
// no rows, the draft again.
std::string WithoutMadeLines(const std::string& source, std::size_t firstMade = 0);

// The rows put in behind the `index`th "#puzzle" line of `source`.
std::vector<std::string> MadeRows(const std::string& source, std::size_t index);

// Generates with `settings`; fails the test on an error.
std::string Generated(const std::string& draft, const CGenerateSettings& settings = {});

// The forbidden words of a file that lists `words`, in Palm Latin.
CForbiddenWords Forbidding(const std::vector<std::string>& words,
                           CLetterCase letterCase = CLetterCase::kUpper);
