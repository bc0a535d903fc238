// plexary-inspect's two printable pages as a user asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// CAT reads across the top row and COW down the left column, sharing the corner C. The headings
// the tests look for follow from this text: the name Home, 3 by 3 letters, 2 words.
const std::string kSource =
    "#title \"Pets\"\n#Info \"Find the pets\"\n"
    "#puzzle \"Home\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n";

TEST(InspectWorksheet, WritesEitherPageOrBoth) {
  CScratchDir dir;
  dir.Write("pets.txt", kSource);
  dir.Write("Pets.pdb", ConvertSource(dir, "pets.txt", kSource, {}));
  // One run makes two pages, and --names hands it the source from which the headings take the
  // puzzle's name.
  const CProgramResult both = RunInspectTool(
      {"Pets.pdb", "--worksheet", "sheet.html", "--html", "key.html", "--names", "pets.txt"});
  EXPECT_EQ(0, both.m_status) << both.m_stderr;
  EXPECT_EQ("", both.m_stdout);
  const std::string sheet = dir.Read("sheet.html");
  EXPECT_NE(std::string::npos, sheet.find("<h2>Home<small>3 &times; 3, 2 words</small></h2>"));
  // The search covers the whole worksheet, so the text "marked" may not turn up even in a style
  // rule.
  EXPECT_EQ(std::string::npos, sheet.find("marked"));
  EXPECT_NE(std::string::npos, dir.Read("key.html").find("<h2>Home<small>"));

  // With no source to read names from, the heading falls back to the puzzle's number, which shows
  // that Home above came from pets.txt.
  const CProgramResult unnamed = RunInspectTool({"Pets.pdb", "--worksheet", "plain.html"});
  EXPECT_EQ(0, unnamed.m_status) << unnamed.m_stderr;
  EXPECT_NE(std::string::npos, dir.Read("plain.html").find("<h2>Puzzle 1<small>"));
}

TEST(InspectWorksheet, RefusesWhatWouldLoseAFile) {
  CScratchDir dir;
  dir.Write("pets.txt", kSource);
  dir.Write("Pets.pdb", ConvertSource(dir, "pets.txt", kSource, {}));
  // The first two cases leave out an option's value; the last two aim the page at a file the same
  // run reads.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"Pets.pdb", "--worksheet"},
       "plexary-inspect: error: --worksheet needs the name of the page to write; see "
       "plexary-inspect --help.\n"},
      {{"Pets.pdb", "--names"},
       "plexary-inspect: error: --names needs the name of the source; see plexary-inspect "
       "--help.\n"},
      {{"Pets.pdb", "--worksheet", "Pets.pdb"},
       "plexary-inspect: error: The page \"Pets.pdb\" would overwrite the database it shows\n"},
      {{"Pets.pdb", "--worksheet", "pets.txt", "--names", "pets.txt"},
       "plexary-inspect: error: The page \"pets.txt\" would overwrite the source of the names\n"},
  };
  for (const auto& [arguments, error] : cases) {
    const CProgramResult run = RunInspectTool(arguments);
    EXPECT_EQ(1, run.m_status) << arguments.back();
    EXPECT_EQ(error, run.m_stderr) << arguments.back();
  }
  // The last case named this file as its page, and the status and message alone would not show
  // that it was left whole.
  EXPECT_EQ(kSource, dir.Read("pets.txt"));
}

}  // namespace
