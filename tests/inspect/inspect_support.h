// Helpers of the plexary-inspect tests: running the built tool (also on a
// terminal), a model of what a source converts into, worked out from the
// source rules without the converter's code, generated sources, and the
// comparison of a decoded database with the model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/decoded_database.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

// Runs the built plexary-inspect, output to pipes. POSIX only, as are
// RunInspectOnTerminal and ConvertSource (inspect_run_posix.cpp).
CProgramResult RunInspectTool(const std::vector<std::string>& arguments);

// Runs the built plexary-inspect with its output on a pseudo-terminal,
// with NO_COLOR set to "1" when `noColor`, else removed from its
// environment. Everything it printed is in m_stdout.
CProgramResult RunInspectOnTerminal(const std::vector<std::string>& arguments, bool noColor);

struct CModelPuzzle {
  std::vector<std::string> m_rows;
  std::vector<std::string> m_words;  // as listed, repeats included
};

struct CModelWord {
  std::string m_word;  // cleaned up
  std::string m_text;
};

struct CSourceModel {
  std::string m_title;
  std::string m_info;
  std::vector<CModelPuzzle> m_puzzles;
  std::vector<CModelWord> m_words;
};

// What `source`, converted under the name `fileName` with case mode
// `caseMode` (0 keep, 1 lower, 2 upper), should give. Returns false, with
// `why`, for a source the converter refuses or the model does not cover
// (lines of 511 bytes or more, NUL bytes, the strip option, UTF-8 beyond
// U+00FF).
bool ModelSource(std::string_view source, std::string_view fileName, int caseMode,
                 CSourceModel& model, std::string& why);

// The first place where `word` occurs in the grid of `rows`: start columns
// left to right, then rows top to bottom, then directions 0 to 7.
std::optional<CDecodedPlacement> FindFirst(const std::vector<std::string>& rows,
                                           std::string_view word);

// Adds a gtest failure for every way `database` differs from `model`.
void ExpectDatabaseMatches(const CSourceModel& model, const CDecodedDatabase& database);

// A varied source for `seed`: a few puzzles with words in every direction
// (repeats too), and/or a word section with blanks, comments, TABs, bytes
// 0x80-0xFF and markup characters in its texts.
std::string GenerateSource(unsigned seed);

// Converts `source` in the working directory as file `fileName` with
// `options`, and returns the bytes of the one database written. Adds a
// gtest failure (and returns "") when plexary fails or writes no file.
std::string ConvertSource(const CScratchDir& scratch, const std::string& fileName,
                          std::string_view source, const std::vector<std::string>& options);
