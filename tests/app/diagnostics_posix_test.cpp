// Every error and warning a run can show, once each, with the whole console
// line and the exit status: what a person reads, and what an editor
// jumps to.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/converter.h"
#include "support/conversion.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

// One run and what must come of it. The source is a std::string because some rows hold NUL bytes,
// which a plain pointer would cut short. The last field has a default, so rows that need no
// neighbours leave it out.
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

// Runs each case in a scratch directory of its own, so a database written by an earlier row can't
// be taken for this one's. The lines shown are compared as a whole list: one too many, one too few
// or a changed order fails the row. Every check names its case, as one loop serves them all.
void ExpectDiagnostics(const std::vector<CDiagnosticCase>& cases) {
  for (const auto& c : cases) {
    CScratchDir dir;
    for (const std::string& name : c.beside) {
      // The trailing slash only asks for a directory and is cut off before the name is used.
      // back() needs at least one character, so a name in this list must not be empty.
      if (name.back() == '/') {
        std::filesystem::create_directory(dir.Path() / name.substr(0, name.size() - 1));
      } else {
        // The neighbour is a valid source in its own right, so a refusal comes from its being
        // named on the command line and not from what it holds.
        dir.Write(name, "#words\nladle\n");
      }
    }
    const CConversion run = Convert(dir, c.source, c.options);
    EXPECT_EQ(c.status, run.m_status) << c.name;
    EXPECT_EQ(c.shown, run.m_shown) << c.name;
    // Only source.pdb is looked for, the name that follows from source.txt. A row that expects
    // status 0 must therefore not set a #title, which would give the database another name; such
    // rows need a loop of their own, as in TitlesThatDoNotShowWhole.
    const bool written = dir.Read("source.pdb") != "<missing>";
    const bool checking = c.options.find("--check") != std::string::npos;
    // The database must exist exactly when the run succeeded and was no check. Both directions
    // count: a failed run must leave none behind, and a run that only warned must still write one.
    EXPECT_EQ(c.status == 0 && !checking, written) << c.name;
  }
}

// The first words only, as m_shown keeps them; the file name and sizes that follow on the console
// are cut off before the comparison.
const char* const kSuccess = "Plexary: Completed successfully!";

// Joins count copies of the line, which has to bring its own newline. It lets a row place a line
// at an exact number far down in the source.
std::string Repeated(std::string_view line, std::size_t count) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) lines += line;
  return lines;
}
const std::string kGrid = "#puzzle \"P\"\nCAT\nODE\nWEB\n#puzzle_words\n";

}  // namespace

// Sources with NULs are given with their length, since a string built from the literal alone would
// end at the first NUL. "#words\n" is seven characters, so 14 bytes in UTF-16 and 16 with the mark
// in front. The advice to save as UTF-8 appears with or without the mark, but not for a single NUL
// inside ordinary text.
TEST(Diagnostics, ErrorsOfTheSource) {
  // Inside a puzzle a line is first judged as a row or word, and the hint is added behind that
  // message. So #puzzle "B" among the rows is reported as 11 letters against 3, and #words among
  // the words as not found. In that last row "emu" brings no second error, though it is not in the
  // grid either. For near misses one letter decides: CAB against CAT names the place of CAT, while
  // CUP differs in two and gets no hint.
  ExpectDiagnostics({
      {"saved as UTF-16",
       std::string("\xFF\xFE#\0w\0o\0r\0d\0s\0\n\0", 16),
       "",
       1,
       {"source.txt:1: error: Line contains a NUL byte! The file is UTF-16; save it as UTF-8."}},
      {"saved as UTF-16, big-endian, no mark",
       std::string("\0#\0w\0o\0r\0d\0s\0\n", 14),
       "",
       1,
       {"source.txt:1: error: Line contains a NUL byte! The file is UTF-16; save it as UTF-8."}},
      {"a NUL in a first line of text",
       std::string("#wo\0rds\n", 8),
       "",
       1,
       {"source.txt:1: error: Line contains a NUL byte!"}},
      {"unknown directive",
       "#title \"T\"\n#puzle \"A\"\nAB\n#puzzle_words\nAB\n#puzzle_end\n",
       "",
       1,
       {"source.txt:2: error: Unknown directive. \"#puzle\" is none of #title, #Info, "
        "#puzzle, #words. Did you mean #puzzle?"}},
      {"bad title, one line",
       "#title T\n",
       "",
       1,
       {"source.txt:1: error: Incorrect title! Format: #title \"title\""}},
      {"bad info, one line",
       "#Info\n",
       "",
       1,
       {"source.txt:1: error: Incorrect Info! Format: #Info \"Info\""}},
      {"bad puzzle title, one line",
       "#puzzle\n",
       "",
       1,
       {"source.txt:1: error: Error in puzzle title! Format: #puzzle \"puzzle_name\"",
        "source.txt:1: error: End of file found while looking for \"#puzzle_end\" directive! The "
        "puzzle began at line 1."}},
      {"rows of two lengths",
       "#puzzle \"P\"\nFERN\nFERNS\n#puzzle_end\n",
       "",
       1,
       {"source.txt:3: error: Puzzle row length differs from the first row! This row has 5 "
        "letters, the first has 4."}},
      {"word not in the grid",
       kGrid + "PINK\n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found :PINK. It is not in the grid in any of the "
        "eight directions."}},
      {"open section",
       kGrid + "CAT\n",
       "",
       1,
       {"source.txt:6: error: End of file found while looking for \"#puzzle_end\" directive! The "
        "puzzle \"P\" began at line 1."}},
      // What most likely went wrong, behind the message.
      {"the next puzzle where the rows go on",
       "#puzzle \"A\"\nCAT\nODE\n#puzzle \"B\"\nDOG\n#puzzle_words\nDOG\n#puzzle_end\n",
       "",
       1,
       {"source.txt:4: error: Puzzle row length differs from the first row! This row has 11 "
        "letters, the first has 3. Is #puzzle_end missing? The puzzle \"A\" began at line 1."}},
      {"the word list where the puzzle words go on",
       "\n#puzzle \"A\"\nCAT\n#puzzle_words\nCAT\n#words\nemu\n",
       "",
       1,
       {"source.txt:6: error: Word not found :#words. It is not in the grid in any of the eight "
        "directions. Is #puzzle_end missing? The puzzle \"A\" began at line 2."}},
      {"a slip of the end marker",
       kGrid + "CAT\n#puzzleend\n#puzzle_end\n",
       "",
       1,
       {"source.txt:7: error: Word not found :#puzzleend. It is not in the grid in any of the "
        "eight directions. Did you mean #puzzle_end?"}},
      {"a slip of the words marker among the rows",
       "#puzzle \"A\"\nCAT\n#puzzle_word\nCAT\n#puzzle_end\n",
       "",
       1,
       {"source.txt:3: error: Puzzle row length differs from the first row! This row has 12 "
        "letters, the first has 3. Did you mean #puzzle_words?"}},
      {"a word in the other case",
       kGrid + "cat\n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found :cat. It is not in the grid in any of the eight "
        "directions. The grid holds it in other case letters: CAT."}},
      {"a blank behind a word",
       kGrid + "ODE \n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found :ODE . It is not in the grid in any of the eight "
        "directions. Without the blank at its end it is."}},
      {"blanks on both sides",
       kGrid + " ODE \n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found : ODE . It is not in the grid in any of the eight "
        "directions. Without the blanks at its ends it is."}},
      {"one letter apart",
       kGrid + "CAB\n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found :CAB. It is not in the grid in any of the eight "
        "directions. The grid reads CAT at column 1, row 1, east, one letter apart."}},
      {"two letters apart is no slip",
       kGrid + "CUP\n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found :CUP. It is not in the grid in any of the eight "
        "directions."}},
      {"nothing to write",
       "#title \"T\"\n",
       "",
       1,
       {"source.txt:1: error: File should contain either puzzles or words!"}},
  });
}

// An argument behind the source is checked against the file system before it is read as an option.
// A directory called "s" is therefore refused as a second source, while "wu", for which nothing
// exists on disk, is taken as options. A name like "rhymes.txt" is refused even without such a
// file, as it looks like a source.
TEST(Diagnostics, TheCommandLine) {
  // The order of the checks shows in the rows with two mistakes: "wildlife.txt -wx" reports the
  // second source and not the case option. An unknown option only warns, and since option letters
  // are case-sensitive "-WU" is one of them. "-WU -s" shows nothing, so a warning about an option
  // has to wait until all options have been read.
  ExpectDiagnostics({
      {"second source",
       "#words\nladle\n",
       "recipes.txt",
       1,
       {"plexary: error: Only one source file can be converted at a time: \"recipes.txt\" is "
        "a file. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"recipes.txt"}},
      {"a directory behind the source", "#words\nladle\n", "-s docs", 1, {}, {"docs/"}},
      {"a directory behind the source, shown",
       "#words\nladle\n",
       "docs",
       1,
       {"plexary: error: Only one source file can be converted at a time: \"docs\" is a "
        "directory. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"docs/"}},
      {"second source before a bad case option",
       "#words\nladle\n",
       "wildlife.txt -wx",
       1,
       {"plexary: error: Only one source file can be converted at a time: \"wildlife.txt\" "
        "is a file. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"wildlife.txt"}},
      {"a second source that does not exist",
       "#words\nladle\n",
       "rhymes.txt",
       1,
       {"plexary: error: Only one source file can be converted at a time: \"rhymes.txt\" looks "
        "like another source, though there is no such file. Options begin with - or /, e.g. "
        "-wu."}},
      {"a second source whose name starts with s is shown",
       "#words\nladle\n",
       "spanish.txt",
       1,
       {"plexary: error: Only one source file can be converted at a time: \"spanish.txt\" is "
        "a file. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"spanish.txt"}},
      {"a folder named like an option",
       "#words\nladle\n",
       "s",
       1,
       {"plexary: error: Only one source file can be converted at a time: \"s\" is a "
        "directory. Convert each in turn: for f in *.txt; do plexary \"$f\"; done"},
       {"s/"}},
      {"a bare word is options", "#words\nladle\n", "wu", 0, {kSuccess}},
      {"unknown options",
       "#words\nladle\n",
       "-WU --dry-run",
       0,
       {"plexary: warning: Unknown option \"-WU\" ignored.",
        "plexary: warning: Unknown option \"--dry-run\" ignored.", kSuccess}},
      {"unknown option, silent", "#words\nladle\n", "-WU -s", 0, {}},
      {"bad case option",
       "#words\nladle\n",
       "-wx",
       1,
       {"plexary: error: Invalid character case modifier, use -wu[pper] or -wl[ower]!"}},
      {"check a good source", "#words\nladle\n", "--check", 0, {kSuccess}},
      {"check a bad source",
       "ladle\n",
       "-wu --check",
       1,
       {"source.txt:1: error: Unknown directive. \"ladle\" is none of #title, #Info, #puzzle, "
        "#words."}},
  });
}

TEST(Diagnostics, WarningsOfTheSource) {
  const std::string garden =
      "#puzzle \"Garden\"\nXXXXXX\nXXXXXX\nXXXXXX\nXXFERN\nNREFXX\n#puzzle_words\n";
  ExpectDiagnostics({
      // A file read as 8-bit with UTF-8 pasted in: the lines of each kind,
      // and what the reading makes of the UTF-8, as soon as it is known,
      // before an error that may come of it.
      {"UTF-8 pasted into an 8-bit file",
       "; from two editors\n#words\ncr\xC3\xA8me\n; c\ncaf\xE9\n",
       "",
       0,
       {"source.txt:5: warning: The file is read as 8-bit, as line 5 is not UTF-8, but line 3 "
        "is: \"\xC3\xA8\" will show as \"\xC3\x83\xC2\xA8\". Save the file again in one "
        "encoding, UTF-8 or 8-bit, throughout.",
        kSuccess}},
      {"an 8-bit byte first, the UTF-8 after it",
       "#words\ncaf\xE9\nx\n\xE2\x82\xAC\n",
       "",
       0,
       {"source.txt:2: warning: The file is read as 8-bit, as line 2 is not UTF-8, but line 4 "
        "is: \"\xE2\x82\xAC\" will show as \"\xC3\xA2\xE2\x80\x9A\xC2\xAC\". Save the "
        "file again in one encoding, UTF-8 or 8-bit, throughout.",
        kSuccess}},
      {"before the error it leads to",
       "#puzzle \"P\"\n\xC3\x89T\xC3\x89\nABC\n; \xE9\n#puzzle_words\nAB\xE9\n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: warning: The file is read as 8-bit, as line 6 is not UTF-8, but line 2 "
        "is: \"\xC3\x89\" will show as \"\xC3\x83\xE2\x80\xB0\". Save the file again in one "
        "encoding, UTF-8 or 8-bit, throughout.",
        "source.txt:3: error: Puzzle row length differs from the first row! This row has 3 "
        "letters, the first has 5."}},
      {"a comment does not count", "#words\ncr\xC3\xA8me\n; caf\xE9\n", "", 0, {kSuccess}},
      // An 8-bit file is looked at for UTF-8 up to 2,000 lines behind its
      // first 8-bit line, not read again to its end.
      {"UTF-8 far behind the first 8-bit line",
       "#words\ncaf\xE9\n" + Repeated("x\n", 2000) + "cr\xC3\xA8me\n",
       "",
       0,
       {kSuccess}},
      {"UTF-8 just within reach",
       "#words\ncaf\xE9\n" + Repeated("x\n", 1998) + "cr\xC3\xA8me\n",
       "",
       0,
       {"source.txt:2: warning: The file is read as 8-bit, as line 2 is not UTF-8, but line 2001 "
        "is: \"\xC3\xA8\" will show as \"\xC3\x83\xC2\xA8\". Save the file again in one "
        "encoding, UTF-8 or 8-bit, throughout.",
        kSuccess}},
      {"a word read in two places",
       garden + "FERN\n#puzzle_end\n",
       "",
       0,
       {"source.txt:8: warning: FERN can be read in 2 places; the game is given the first: "
        "column 3, row 4, east. The other: column 4, row 5, west.",
        kSuccess}},
      {"more places than are listed",
       "#puzzle \"P\"\nABABAB\n#puzzle_words\nAB\n#puzzle_end\n",
       "",
       0,
       {"source.txt:4: warning: AB can be read in 5 places; the game is given the first: "
        "column 1, row 1, east. The others: column 3, row 1, east; column 3, row 1, west; "
        "column 5, row 1, east; and 1 more.",
        kSuccess}},
      {"a palindrome's other place, from either end",
       "#puzzle \"P\"\nABABA\n#puzzle_words\nABA\n#puzzle_end\n",
       "",
       0,
       {"source.txt:4: warning: ABA can be read in 2 places; the game is given the first: "
        "column 1, row 1, east. The other: column 3, row 1, east.",
        kSuccess}},
      {"a palindrome is one place",
       "#puzzle \"P\"\nABA\n#puzzle_words\nABA\n#puzzle_end\n",
       "",
       0,
       {kSuccess}},
      {"repeated word",
       kGrid + "CAT\nCAT\n#puzzle_end\n",
       "",
       0,
       {"source.txt:7: warning: Repeating word ignored: CAT", kSuccess}},
      {"a puzzle without rows",
       "#puzzle \"A\"\n#puzzle_end\n",
       "",
       0,
       {"source.txt:2: warning: Puzzle \"A\" has no rows.", kSuccess}},
      {"a puzzle without words",
       "#puzzle \"B\"\nCAT\n#puzzle_words\n#puzzle_end\n",
       "",
       0,
       {"source.txt:4: warning: Puzzle \"B\" has no words.", kSuccess}},
      // The name is shown as a name is kept, its first 79 bytes, after
      // the lines that follow it have been read.
      {"a puzzle without words, of a long name",
       "#puzzle \"" + std::string(90, 'n') + "\"\nCAT\n#puzzle_words\n#puzzle_end\n",
       "",
       0,
       {"source.txt:4: warning: Puzzle \"" + std::string(79, 'n') + "\" has no words.", kSuccess}},
      {"a directive in the word list",
       "#words\nladle\n  #puzzle \"A\"\n#words\tagain\n",
       "",
       0,
       {"source.txt:3: warning: \"#puzzle\" in the word list is taken as a word: the word list "
        "runs to the end of the file, so directives go before #words.",
        "source.txt:4: warning: \"#words\" in the word list is taken as a word: the word list "
        "runs to the end of the file, so directives go before #words.",
        kSuccess}},
      {"a word that only starts like one", "#words\n#puzzles\n#title2\n", "", 0, {kSuccess}},
      {"warnings are silent with -s", garden + "FERN\n#puzzle_end\n#words\n#title\n", "-s", 0, {}},
  });
}

// One run tells every error it can, each at its line, up to 20, going on
// at the next line that stands on its own; nothing is written after any.
TEST(Diagnostics, EveryErrorInOneRun) {
  // Comes as a line of its own behind the 20th error and names no source line, as it concerns the
  // run and not one place in the source.
  const std::string kStopped =
      "plexary: error: Stopped after 20 errors, which may have caused some of the later ones: "
      "correct them and convert again for the rest.";
  // Holds 21 entries in the end, the 20 errors and the stop line. The case with 19 mistakes reuses
  // it up to end() - 2, which drops the stop line and the last error.
  std::vector<std::string> twenty;
  for (int line = 2; line < 22; ++line)
    twenty.push_back("source.txt:" + std::to_string(line) +
                     ": error: Unknown directive. \"#x\" is none of #title, #Info, #puzzle, "
                     "#words.");
  twenty.push_back(kStopped);
  ExpectDiagnostics({
      {"three mistakes, three errors",
       "#title T\n#puzle \"A\"\nCAT\n#puzzle_words\nCAT\n#puzzle_end\n" + kGrid +
           "DOG\n#puzzle_end\n",
       "",
       1,
       {"source.txt:1: error: Incorrect title! Format: #title \"title\"",
        "source.txt:2: error: Unknown directive. \"#puzle\" is none of #title, #Info, #puzzle, "
        "#words. Did you mean #puzzle?",
        "source.txt:12: error: Word not found :DOG. It is not in the grid in any of the eight "
        "directions."}},
      // A slip of #puzzle or #words is read on as the section it most
      // likely begins, and lines that are no directive are told once.
      {"a slip of #puzzle reads on as a puzzle",
       "#puzle \"A\"\nCAT\nODE\n#puzzle_words\nCAT\nDOG\n#puzzle_end\n",
       "",
       1,
       {"source.txt:1: error: Unknown directive. \"#puzle\" is none of #title, #Info, #puzzle, "
        "#words. Did you mean #puzzle?",
        "source.txt:6: error: Word not found :DOG. It is not in the grid in any of the eight "
        "directions."}},
      {"a slip of #words reads on as the word list",
       "#Words\nemu\n\tx\nyak\n",
       "",
       1,
       {"source.txt:1: error: Unknown directive. \"#Words\" is none of #title, #Info, #puzzle, "
        "#words. Did you mean #words? A directive is written as shown, capitals included.",
        "source.txt:3: error: Word is empty after clean-up!"}},
      {"rows without their #puzzle line, told once",
       "CAT\nODE\nWEB\n#puzzle \"P\"\nAB\n#puzzle_words\nAB\n#puzzle_end\nemu\n#words\nyak\n",
       "",
       1,
       {"source.txt:1: error: Unknown directive. \"CAT\" is none of #title, #Info, #puzzle, "
        "#words.",
        "source.txt:9: error: Unknown directive. \"emu\" is none of #title, #Info, #puzzle, "
        "#words."}},
      {"checked alike",
       "#Info x\n#words\n\tno word\n",
       "--check",
       1,
       {"source.txt:1: error: Incorrect Info! Format: #Info \"Info\"",
        "source.txt:3: error: Word is empty after clean-up!"}},
      {"25 mistakes give 20", "#title \"T\"\n" + Repeated("#x\n", 25), "", 1, twenty},
      {"19 are all told, with no stop", "#title \"T\"\n" + Repeated("#x\n", 19) + "#words\nemu\n",
       "", 1, std::vector<std::string>(twenty.begin(), twenty.end() - 2)},
      // Each puzzle word stands on its own, and warnings still come between.
      {"the words of a puzzle after a wrong one",
       kGrid + "DOG\nCAT\nCAT\nEMU\n#puzzle_end\n",
       "",
       1,
       {"source.txt:6: error: Word not found :DOG. It is not in the grid in any of the eight "
        "directions.",
        "source.txt:8: warning: Repeating word ignored: CAT",
        "source.txt:9: error: Word not found :EMU. It is not in the grid in any of the eight "
        "directions."}},
      // A broken grid reads no words: the next puzzle is where it goes on.
      {"the next puzzle after broken rows",
       "#puzzle \"A\"\nCAT\nDOGS\n#puzzle_words\nZZZ\n#puzzle_end\n" + kGrid + "PIG\n#puzzle_end\n",
       "",
       1,
       {"source.txt:3: error: Puzzle row length differs from the first row! This row has 4 "
        "letters, the first has 3.",
        "source.txt:12: error: Word not found :PIG. It is not in the grid in any of the eight "
        "directions."}},
      {"a puzzle without a name is passed over",
       "#puzzle\nZZZ\n#puzzle_words\nQQQ\n#puzzle_end\n#words\nemu\n\tx\n",
       "",
       1,
       {"source.txt:1: error: Error in puzzle title! Format: #puzzle \"puzzle_name\"",
        "source.txt:8: error: Word is empty after clean-up!"}},
      {"word lines after a wrong one",
       "#words\nemu\n\tx\nyak\n" + std::string(600, 'w') + "\nox\n",
       "",
       1,
       {"source.txt:3: error: Word is empty after clean-up!",
        "source.txt:5: error: Line is longer than 511 characters!"}},
      // A NUL shows the file to be no text: the rest is not read.
      {"a NUL ends the reading",
       "#x\n" + std::string("#y\0\n", 4) + "#z\n",
       "",
       1,
       {"source.txt:1: error: Unknown directive. \"#x\" is none of #title, #Info, #puzzle, "
        "#words.",
        "source.txt:2: error: Line contains a NUL byte!"}},
      {"silent, none is shown", "#title T\n#puzle\n#words\nemu\n", "-s", 1, {}},
  });
}

// A warning does not change the database: the same bytes as without it.
TEST(Diagnostics, WarningsChangeNoByte) {
  // Both runs use the same directory and the same source name, so the second writes its database
  // over the first.
  CScratchDir dir;
  const CConversion warned = Convert(dir, "#puzzle \"A\"\nAB\nBA\n#puzzle_words\nA\n#puzzle_end\n");
  ASSERT_EQ(0, warned.m_status);
  // Has to be read before the next Convert replaces the file; afterwards the bytes of the first
  // run would be gone.
  const std::string withWarning = dir.Read("source.pdb");
  // The same source with -s, so the warning is the only thing in which the two runs may differ.
  Convert(dir, "#puzzle \"A\"\nAB\nBA\n#puzzle_words\nA\n#puzzle_end\n", "-s");
  EXPECT_EQ(withWarning, dir.Read("source.pdb"));
  // A single letter reads the same in every direction, so each cell counts as one place and is
  // named with north. A stands in the first cell of row 1 and the second of row 2, which makes two
  // places. front() is the warning, since the success line comes last.
  EXPECT_EQ(
      "source.txt:5: warning: A can be read in 2 places; the game is given the first: "
      "column 1, row 1, north. The other: column 2, row 2, north.",
      warned.m_shown.front());
}

// On Windows each is a box: its caption, and the line number in front.
TEST(Diagnostics, BoxTexts) {
  CScratchDir dir;
  dir.Write("source.txt", "#words\nladle\n#Info \"x\"\n");
  CRecordingConsole console;
  CConverter converter(console);
  EXPECT_EQ(0, converter.Run("source.txt -WU"));
  // The warnings are compared as box texts, but the success as the console's third line, behind
  // the two warnings. The #Info line counts as a word of 9 characters, so there are 10 records: 78
  // + 80 + 2 = 160 bytes in front, 158 for record 0, nine buckets of 5, and 7 + 11 for the two
  // words, 381 in all.
  EXPECT_EQ((std::vector<std::string>{
                "Warning: Unknown option \"-WU\" ignored.",
                "Warning: Warning in line 3: \"#Info\" in the word list is taken as a word: the "
                "word list runs to the end of the file, so directives go before #words.",
                "Plexary: Completed successfully! Wrote \"source.pdb\": 0 puzzles, 2 words, "
                "381 bytes."}),
            (std::vector<std::string>{console.m_boxes[0], console.m_boxes[1], console.m_shown[2]}));
  dir.Write("bad.txt", "#title \"T\"\n#puzzle \"P\"\nABCD\nABCDE\n#puzzle_end\n");
  CRecordingConsole boxes;
  CConverter failing(boxes);
  EXPECT_EQ(1, failing.Run("bad.txt"));
  // The whole list is compared, so the failing run must show exactly one box. A box gives the line
  // but not the name of the file, unlike the console form.
  EXPECT_EQ(std::vector<std::string>{"Error: Error in line 4: Puzzle row length differs from the "
                                     "first row! This row has 5 letters, the first has 4."},
            boxes.m_boxes);
}

// A title the handheld or another file system cannot show whole is warned
// about at its line: the name the handheld shows, or the character a
// Windows folder or a memory card refuses (POSIX keeps the name).
TEST(Diagnostics, TitlesThatDoNotShowWhole) {
  // Each row names its database, because here the file name follows from the title and not from
  // source.txt. That is why these cases don't go through ExpectDiagnostics.
  struct Case {
    std::string source;
    std::string options;
    std::string file;
    std::vector<std::string> shown;
  };
  const std::string words = "#words\nemu\n";
  // The handheld's limit is 31 characters: 31 pass without a word, 32 bring the warning. It
  // applies to the name shown there, while the file keeps the full title, as the 42-character row
  // shows. In "Week 3/4: Animals" the slash has already become "_" in the file name, so the
  // warning is about the colon alone, which stays in the name.
  const Case cases[] = {
      {"; a long one\n#title \"Animals of the farm, the wood and the pond\"\n" + words,
       "",
       "Animals of the farm, the wood and the pond.pdb",
       {"source.txt:2: warning: The title is 42 characters long; the handheld shows the first "
        "31 of it: \"Animals of the farm, the wood a\".",
        kSuccess}},
      {"#title \"" + std::string(32, 'x') + "\"\n" + words,
       "",
       std::string(32, 'x') + ".pdb",
       {"source.txt:1: warning: The title is 32 characters long; the handheld shows the first "
        "31 of it: \"" +
            std::string(31, 'x') + "\".",
        kSuccess}},
      {"#title \"" + std::string(31, 'x') + "\"\n" + words,
       "",
       std::string(31, 'x') + ".pdb",
       {kSuccess}},
      {"#title \"Week 3/4: Animals\"\n" + words,
       "",
       "Week 3_4: Animals.pdb",
       {"source.txt:1: warning: The file name \"Week 3_4: Animals.pdb\" holds \":\", which a "
        "Windows folder or a memory card does not take in a file name: give the title other "
        "characters to copy the database there.",
        kSuccess}},
  };
  for (const Case& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source, c.options);
    EXPECT_EQ(0, run.m_status) << c.file;
    EXPECT_EQ(c.shown, run.m_shown) << c.file;
    // Even a title that was warned about must lead to a file under the expected name: the warning
    // neither shortens nor changes it.
    EXPECT_NE("<missing>", dir.Read(c.file)) << c.file;
  }
}
