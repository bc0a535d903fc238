// Every error and warning a run can show, once each, with the whole console
// line and the exit status: what a person reads, and what an editor
// jumps to.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/converter.h"
#include "support/conversion.h"

namespace {

struct CDiagnosticCase {
  const char* name;
  std::string source;
  // Behind the quoted path "source.txt".
  std::string options;
  int status;
  std::vector<std::string> shown;
  // Files (or, ending in '/', directories) beside the source.
  std::vector<std::string> beside = {};
};

void ExpectDiagnostics(const std::vector<CDiagnosticCase>& cases) {
  for (const auto& c : cases) {
    CScratchDir dir;
    for (const std::string& name : c.beside) {
      if (name.back() == '/') {
        std::filesystem::create_directory(dir.Path() / name.substr(0, name.size() - 1));
      } else {
        dir.Write(name, "#words\nladle\n");
      }
    }
    const CConversion run = Convert(dir, c.source, c.options);
    EXPECT_EQ(c.status, run.m_status) << c.name;
    EXPECT_EQ(c.shown, run.m_shown) << c.name;
    const bool written = dir.Read("source.pdb") != "<missing>";
    const bool checking = c.options.find("--check") != std::string::npos;
    EXPECT_EQ(c.status == 0 && !checking, written) << c.name;
  }
}

const char* const kSuccess = "Plexary: Completed successfully!";
const std::string kGrid = "#puzzle \"P\"\nCAT\nODE\nWEB\n#puzzle_words\n";

}  // namespace

TEST(Diagnostics, ErrorsOfTheSource) {
  ExpectDiagnostics({
      {"unknown directive", "#title \"T\"\n#puzle \"A\"\n", "", 1,
       {"source.txt:2: error: Unknown directive. \"#puzle\" is none of #title, #Info, "
        "#puzzle, #words."}},
      {"bad title, one line", "#title T\n", "", 1,
       {"source.txt:1: error: Incorrect title! Format: #title \"title\""}},
      {"bad info, one line", "#Info\n", "", 1,
       {"source.txt:1: error: Incorrect Info! Format: #Info \"Info\""}},
      {"bad puzzle title, one line", "#puzzle\n", "", 1,
       {"source.txt:1: error: Error in puzzle title! Format: #puzzle \"puzzle_name\""}},
      {"rows of two lengths", "#puzzle \"P\"\nFERN\nFERNS\n#puzzle_end\n", "", 1,
       {"source.txt:3: error: Puzzle row length differs from the first row! This row has 5 "
        "letters, the first has 4."}},
      {"word not in the grid", kGrid + "PINK\n#puzzle_end\n", "", 1,
       {"source.txt:6: error: Word not found :PINK. It is not in the grid in any of the "
        "eight directions."}},
      {"open section", kGrid + "CAT\n", "", 1,
       {"source.txt:6: error: End of file found while looking for \"#puzzle_end\" directive!"}},
      {"nothing to write", "#title \"T\"\n", "", 1,
       {"source.txt:1: error: File should contain either puzzles or words!"}},
  });
}

TEST(Diagnostics, TheCommandLine) {
  ExpectDiagnostics({
      {"second source", "#words\nladle\n", "recipes.txt", 1,
       {"plexary: error: Only one source file can be converted at a time: \"recipes.txt\" is "
        "a file. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"recipes.txt"}},
      {"a directory behind the source", "#words\nladle\n", "-s docs", 1, {}, {"docs/"}},
      {"a directory behind the source, shown", "#words\nladle\n", "docs", 1,
       {"plexary: error: Only one source file can be converted at a time: \"docs\" is a "
        "directory. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"docs/"}},
      {"second source before a bad case option", "#words\nladle\n", "wildlife.txt -wx", 1,
       {"plexary: error: Only one source file can be converted at a time: \"wildlife.txt\" "
        "is a file. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"wildlife.txt"}},
      {"a word naming no file is an option", "#words\nladle\n", "recipes.txt", 0, {kSuccess}},
      {"unknown options", "#words\nladle\n", "-WU --dry-run", 0,
       {"plexary: warning: Unknown option \"-WU\" ignored.",
        "plexary: warning: Unknown option \"--dry-run\" ignored.", kSuccess}},
      {"unknown option, silent", "#words\nladle\n", "-WU -s", 0, {}},
      {"bad case option", "#words\nladle\n", "-wx", 1,
       {"plexary: error: Invalid character case modifier, use -wu[pper] or -wl[ower]!"}},
      {"check a good source", "#words\nladle\n", "--check", 0, {kSuccess}},
      {"check a bad source", "ladle\n", "-wu --check", 1,
       {"source.txt:1: error: Unknown directive. \"ladle\" is none of #title, #Info, #puzzle, "
        "#words."}},
  });
}
