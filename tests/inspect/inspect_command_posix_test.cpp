// plexary-inspect as a user runs it: the report, colour only on a
// terminal, the page, and the faults of its command line and files.
#include <gtest/gtest.h>

#include <filesystem>

#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// CAT runs along row 1 and COW down column 1, so the two words share the C. The three listed words
// all have three letters, which leaves the buckets for one and two letters empty. Expected sizes,
// offsets and row numbers in the tests below depend on this text, so a change here changes them
// too.
constexpr std::string_view kAnimals =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\ta night bird\n";

// A terminal normally turns each "\n" it is sent into "\r\n". The expected texts end in a plain
// "\n" right after the last letter or colour code, so they would not be found with the "\r" left
// in.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

}  // namespace

TEST(InspectCommand, ReportsTheWholeDatabase) {
  CScratchDir scratch;
  // The report below shows DOG, EMU and OWL in capitals because of -wu; the next test converts
  // without it and its word stays "esc".
  scratch.Write("Animals.pdb", ConvertSource(scratch, "animals.txt", kAnimals, {"-wu"}));
  const CProgramResult run = RunInspectTool({"Animals.pdb"});
  EXPECT_EQ(0, run.m_status);
  EXPECT_EQ("", run.m_stderr);
  // The report is compared whole, so spacing and blank lines count. The numbers must agree with
  // each other: each record begins where the one before ends (112 + 205 = 317, 317 + 5 = 322, 322
  // + 5 = 327) and the last ends at the file size, 327 + 55 = 382. The puzzle's offset 270 counts
  // from the start of the file, inside record 0, which covers 112 to 316. Record 0 is the
  // catalogue and records 1 to 3 are the buckets, empty ones included.
  EXPECT_EQ(
      "Database \"Animals\" (Animals.pdb, 382 bytes)\n"
      "  type \"PXLT\", creator \"TQRN\"\n"
      "  attributes 0x8000, version 1, modification number 1\n"
      "  created    1997-11-07 01:47:25\n"
      "  modified   1997-11-07 01:47:25\n"
      "  backed up  1997-11-07 01:47:25\n"
      "  4 records:\n"
      "    record    offset      size  attributes  unique ID\n"
      "         0       112       205        0x00          0\n"
      "         1       317         5        0x00          1\n"
      "         2       322         5        0x00          2\n"
      "         3       327        55        0x00          3\n"
      "\n"
      "Catalogue (record 0)\n"
      "  info     \"Find the animals\"\n"
      "  puzzles  1\n"
      "  words    3\n"
      "\n"
      "Puzzle 1: 3 x 3, 2 words (block at offset 270)\n"
      "    C A T\n"
      "    O D E\n"
      "    W E B\n"
      "  CAT  column 1, row 1, E\n"
      "  COW  column 1, row 1, S\n"
      "\n"
      "Bucket 1 (words of 1 letter): no words\n"
      "Bucket 2 (words of 2 letters): no words\n"
      "\n"
      "Bucket 3 (words of 3 letters): 3 words\n"
      "  DOG  a loyal pet\n"
      "  EMU  a large bird\n"
      "  OWL  a night bird\n",
      run.m_stdout);
}

TEST(InspectCommand, ShowsEveryHeadingAndNoRawControlByte) {
  CScratchDir scratch;
  // From the middle of a 3 x 3 grid, every neighbour is another heading.
  const std::string source =
      "#Info \"tab\there\"\n#puzzle \"All\"\nHAB\nGXC\nFED\n#puzzle_words\n"
      "XB\nXC\nXD\nXE\nXF\nXG\nXH\nXA\n#puzzle_end\n"
      "#words\nesc\tbell \x07 escape \x1b[31m red caf\xe9\n";
  // The source also carries bytes a terminal would act on: a tab in the info text, and a bell and
  // an escape in a clue. Its last word has the single byte 0xE9, which the report must show as a
  // UTF-8 e with an acute accent.
  scratch.Write("all.pdb", ConvertSource(scratch, "all.txt", source, {}));
  const CProgramResult run = RunInspectTool({"all.pdb"});
  // Stops here on failure, since each line searched for below would only fail again for the same
  // reason.
  ASSERT_EQ(0, run.m_status) << run.m_stderr;
  // Each word starts at the X in column 2, row 2, and its second letter names the neighbour: B is
  // up and to the right, so NE, and H is up and to the left, so NW. A control byte is shown as the
  // Unicode picture at 0x2400 plus its value: tab, 0x09, becomes U+2409 and escape, 0x1B, becomes
  // U+241B.
  for (const char* line :
       {"  XB  column 2, row 2, NE\n", "  XC  column 2, row 2, E\n", "  XD  column 2, row 2, SE\n",
        "  XE  column 2, row 2, S\n", "  XF  column 2, row 2, SW\n", "  XG  column 2, row 2, W\n",
        "  XH  column 2, row 2, NW\n", "  XA  column 2, row 2, N\n",
        "  info     \"tab\u2409here\"\n", "  esc  bell \u2407 escape \u241b[31m red caf\u00e9\n"})
    EXPECT_NE(std::string::npos, run.m_stdout.find(line)) << line;
  // The escape's picture is made of other bytes, so one raw 0x1B anywhere in the output means that
  // a text or a colour code got through.
  EXPECT_EQ(std::string::npos, run.m_stdout.find('\x1b'));
}

TEST(InspectCommand, HighlightsWordLettersOnlyOnAColourTerminal) {
  CScratchDir scratch;
  scratch.Write("Animals.pdb", ConvertSource(scratch, "animals.txt", kAnimals, {"-wu"}));
  // Each highlighted letter has its own pair of codes, and the space between two letters stays
  // outside them. That is why the first row below is put together letter by letter.
  const std::string on = "\x1b[1;33m";
  const std::string off = "\x1b[0m";

  const CProgramResult terminal = RunInspectOnTerminal({"Animals.pdb"}, false);
  EXPECT_EQ(0, terminal.m_status);
  const std::string shown = WithoutCarriageReturns(terminal.m_stdout);
  // CAT covers all of row 1. In rows 2 and 3 only the first letter belongs to a word, the O and
  // the W of COW, so D E and E B must follow without codes.
  EXPECT_NE(std::string::npos, shown.find("    " + on + "C" + off + " " + on + "A" + off + " " +
                                          on + "T" + off + "\n"));
  EXPECT_NE(std::string::npos, shown.find("    " + on + "O" + off + " D E\n"));
  EXPECT_NE(std::string::npos, shown.find("    " + on + "W" + off + " E B\n"));

  // Still a terminal, but now with colour turned off: the row must be there as plain text, which
  // shows that the letters were printed and only the codes left out.
  const CProgramResult noColour = RunInspectOnTerminal({"Animals.pdb"}, true);
  EXPECT_EQ(0, noColour.m_status);
  EXPECT_NE(std::string::npos, WithoutCarriageReturns(noColour.m_stdout).find("    O D E\n"));
  EXPECT_EQ(std::string::npos, noColour.m_stdout.find('\x1b'));

  // The third way to run it, with the output captured and no terminal asked for, must give no
  // codes either.
  EXPECT_EQ(std::string::npos, RunInspectTool({"Animals.pdb"}).m_stdout.find('\x1b'));
}

TEST(InspectCommand, WritesASelfContainedPage) {
  CScratchDir scratch;
  // Each text tries to break out of a different place: the title and info carry tags and both
  // kinds of text that need escaping, one clue carries a link, and the other closes a style
  // element and opens its own.
  const std::string source =
      "#title \"Odd <page> & co\"\n#Info \"<img src=x onerror=alert(1)> & \'q\'\"\n"
      "#words\nurl\thttp://example.com/ <a href=\"#\">link</a>\n"
      "css\t</style><style>body{display:none}</style>\n";
  const std::string file = ConvertSource(scratch, "odd.txt", source, {});
  scratch.Write("odd.pdb", file);
  const CProgramResult run = RunInspectTool({"odd.pdb", "--html", "odd.html"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  EXPECT_EQ("", run.m_stdout);
  EXPECT_EQ("", run.m_stderr);
  const std::string page = scratch.Read("odd.html");
  // Searching backwards from position 0 can match only there, so this asks whether the page starts
  // with the doctype, without scanning the rest.
  ASSERT_EQ(0u, page.rfind("<!DOCTYPE html>\n", 0));
  // Nothing to run and nothing to fetch: the texts with markup arrive as
  // text, and no script, link or reference to another resource remains.
  for (const char* outside : {"<script", "<img", "<a ", "<link", "<iframe", "src=\"", "href=\"",
                              "url(", "@import", "</style><style>", "<page>"})
    EXPECT_EQ(std::string::npos, page.find(outside)) << outside;
  // The absence checks above would also pass if the page dropped these texts. This one requires
  // them to be present in escaped form.
  for (const char* escaped :
       {"Odd &lt;page&gt; &amp; co", "&lt;img src=x onerror=alert(1)&gt;", "&#39;q&#39;",
        "&lt;a href=&quot;#&quot;&gt;link&lt;/a&gt;", "&lt;/style&gt;&lt;style&gt;"})
    EXPECT_NE(std::string::npos, page.find(escaped)) << escaped;
  // The page is complete by now, so a name holding ".plexary-" would be a working file that was
  // not renamed or removed.
  for (const auto& name : scratch.List())
    EXPECT_EQ(std::string::npos, name.find(".plexary-")) << name << ": a temporary file was left";
}

TEST(InspectCommand, CommandLineFaultsAndRequests) {
  // Shared by the cases that combine --source with another option. Those put --source before or
  // after the other one, and give valid values such as a4, so the combination itself is what gets
  // refused.
  const std::string kSourceAlone =
      "plexary-inspect: error: --source writes a source, not a page: give it without --html, "
      "--worksheet, "
      "--clues, --clues-key, --names, --paper and --word-order; see plexary-inspect --help.\n";
  CScratchDir scratch;
  scratch.Write("Animals.pdb", ConvertSource(scratch, "animals.txt", kAnimals, {}));
  // Serves three kinds of case: a directory given as the database, an output path whose parent
  // "folder/none" does not exist, and "./folder/../Animals.pdb", which leads back to the database
  // only because this directory exists.
  std::filesystem::create_directory(scratch.Path() / "folder");
  struct Case {
    std::vector<std::string> m_arguments;
    int m_status;
    // Only the beginning is compared, so the help text may grow after its first line. Empty means
    // that nothing at all may be printed.
    std::string m_stdoutStart;
    std::string m_stderr;
  };
  // The cases run in this order in one directory. Other spellings of the database's path, such as
  // "./Animals.pdb", must be refused like the plain name, so comparing the arguments as text would
  // not be enough. After "--" a name may begin with a dash: "-odd.pdb" has to fail as a file that
  // can't be opened, not as an unknown option. One case with a page succeeds, and its page.html is
  // read after the loop.
  const Case cases[] = {
      {{"--help"},
       0,
       "Usage: plexary-inspect FILE.pdb [--html PAGE.html] [--worksheet PAGE.html]\n",
       ""},
      {{"--version"}, 0, "plexary-inspect 1.0.0\n", ""},
      {{}, 1, "", "plexary-inspect: error: No database file given; see plexary-inspect --help.\n"},
      {{"Animals.pdb", "other.pdb"},
       1,
       "",
       "plexary-inspect: error: One database file at a time, not 2; see plexary-inspect --help.\n"},
      {{"-x", "Animals.pdb"},
       1,
       "",
       "plexary-inspect: error: Unknown option \"-x\"; see plexary-inspect --help.\n"},
      {{"Animals.pdb", "--html"},
       1,
       "",
       "plexary-inspect: error: --html needs the name of the page to write; see plexary-inspect "
       "--help.\n"},
      {{"missing.pdb"},
       1,
       "",
       "plexary-inspect: error: Couldn't open \"missing.pdb\": No such file or directory\n"},
      {{"folder"}, 1, "", "plexary-inspect: error: Couldn't read \"folder\": Is a directory\n"},
      {{"Animals.pdb", "--html", "Animals.pdb"},
       1,
       "",
       "plexary-inspect: error: The page \"Animals.pdb\" would overwrite the database it shows\n"},
      {{"Animals.pdb", "--html", "folder/none/page.html"},
       1,
       "",
       "plexary-inspect: error: Couldn't create the output file \"folder/none/page.html\": No such "
       "file or directory\n"},
      {{"--", "-odd.pdb"},
       1,
       "",
       "plexary-inspect: error: Couldn't open \"-odd.pdb\": No such file or directory\n"},
      {{"--html", "page.html", "Animals.pdb"}, 0, "", ""},
      {{"Animals.pdb", "--source"},
       1,
       "",
       "plexary-inspect: error: --source needs the name of the source to write; see "
       "plexary-inspect --help.\n"},
      {{"Animals.pdb", "--source", "Animals.pdb"},
       1,
       "",
       "plexary-inspect: error: The source \"Animals.pdb\" would overwrite the database it is made "
       "from\n"},
      {{"Animals.pdb", "--source", "./folder/../Animals.pdb"},
       1,
       "",
       "plexary-inspect: error: The source \"./folder/../Animals.pdb\" would overwrite the "
       "database it is made "
       "from\n"},
      {{"Animals.pdb", "--html", "p.html", "--source", "s.txt"}, 1, "", kSourceAlone},
      {{"Animals.pdb", "--names", "animals.txt", "--source", "s.txt"}, 1, "", kSourceAlone},
      {{"Animals.pdb", "--source", "s.txt", "--clues", "c.html"}, 1, "", kSourceAlone},
      {{"Animals.pdb", "--clues-key", "k.html", "--source", "s.txt"}, 1, "", kSourceAlone},
      {{"Animals.pdb", "--source", "s.txt", "--paper", "a4"}, 1, "", kSourceAlone},
      {{"Animals.pdb", "--word-order", "source", "--source", "s.txt"}, 1, "", kSourceAlone},
      {{"Animals.pdb", "--clues"},
       1,
       "",
       "plexary-inspect: error: --clues needs the name of the page to write; see plexary-inspect "
       "--help.\n"},
      {{"Animals.pdb", "--clues-key"},
       1,
       "",
       "plexary-inspect: error: --clues-key needs the name of the page to write; see "
       "plexary-inspect --help.\n"},
      {{"Animals.pdb", "--clues", "Animals.pdb"},
       1,
       "",
       "plexary-inspect: error: The page \"Animals.pdb\" would overwrite the database it shows\n"},
      {{"Animals.pdb", "--clues-key", "./Animals.pdb"},
       1,
       "",
       "plexary-inspect: error: The page \"./Animals.pdb\" would overwrite the database it "
       "shows\n"},
      {{"Animals.pdb", "--html", "p.html", "--paper"},
       1,
       "",
       "plexary-inspect: error: --paper needs the paper: a4 or letter; see plexary-inspect "
       "--help.\n"},
      {{"Animals.pdb", "--html", "p.html", "--paper", "legal"},
       1,
       "",
       "plexary-inspect: error: --paper takes a4 or letter, not \"legal\"; see plexary-inspect "
       "--help.\n"},
      {{"Animals.pdb", "--worksheet", "w.html", "--word-order"},
       1,
       "",
       "plexary-inspect: error: --word-order needs the order: alphabetical or source; see "
       "plexary-inspect "
       "--help.\n"},
      {{"Animals.pdb", "--worksheet", "w.html", "--word-order", "length"},
       1,
       "",
       "plexary-inspect: error: --word-order takes alphabetical or source, not \"length\"; see "
       "plexary-inspect "
       "--help.\n"},
      {{"Animals.pdb", "--source", "folder/none/s.txt"},
       1,
       "",
       "plexary-inspect: error: Couldn't create the output file \"folder/none/s.txt\": No such "
       "file or directory\n"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& argument : c.m_arguments) shown += argument + " ";
    // Adds the arguments to every failure in this round, since the checks below are the same lines
    // for each case.
    SCOPED_TRACE(shown);
    const CProgramResult run = RunInspectTool(c.m_arguments);
    EXPECT_EQ(c.m_status, run.m_status);
    EXPECT_EQ(0u, run.m_stdout.rfind(c.m_stdoutStart, 0)) << run.m_stdout;
    // An empty beginning matches any output, so the check above proves nothing for these cases and
    // the output must be compared whole.
    if (c.m_stdoutStart.empty()) {
      EXPECT_EQ("", run.m_stdout);
    }
    EXPECT_EQ(c.m_stderr, run.m_stderr);
  }
  // Exit status 0 with no output doesn't show that a page was written. This also covers the option
  // standing before the database's name.
  EXPECT_EQ(0u, scratch.Read("page.html").rfind("<!DOCTYPE html>", 0));
}

TEST(InspectCommand, DamagedDatabaseWritesNoPage) {
  CScratchDir scratch;
  std::string file = ConvertSource(scratch, "animals.txt", kAnimals, {});
  // Takes away the last byte of the 382, which belongs to the end mark of bucket 3. The error must
  // therefore name offset 381, the first position past what is left, and 381 is 0x17d.
  file.pop_back();
  scratch.Write("cut.pdb", file);
  // The target already exists and begins like a page from this tool. It must survive byte for
  // byte, so the database has to be read and checked before the output is replaced.
  const std::string earlier =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"generator\" content=\"plexary-inspect\">\nan earlier page";
  scratch.Write("old.html", earlier);
  const CProgramResult run = RunInspectTool({"cut.pdb", "--html", "old.html"});
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ(
      "plexary-inspect: error: cut.pdb: offset 381 (0x17d): bucket 3: the end mark after its 3 "
      "entries "
      "is missing\n",
      run.m_stderr);
  EXPECT_EQ(earlier, scratch.Read("old.html"));
}

// What is not this database is told as such: a source given in its place,
// and a source of names that another database was made from, which would
// put names on the wrong puzzles. Nothing is written either way.
TEST(InspectCommand, ASourceOrAnotherSourceOfNamesIsRefused) {
  const std::string source = std::string(kAnimals);
  struct Case {
    std::vector<std::string> arguments;
    // Left empty when the case needs no such file; the loop then doesn't write one.
    std::string names;  // written as names.txt
    std::string error;
  };
  // The first case opens animals.txt, the source that the conversion in the loop leaves in the
  // directory. In the others the database holds CAT, ODE, WEB, and the row named in the error is
  // the first that differs: WEX gives row 3, two rows alone also give row 3, a fourth row gives
  // row 4, and a puzzle with no rows gives row 1.
  const Case cases[] = {
      {{"animals.txt"},
       "",
       "plexary-inspect: error: animals.txt: this is a plexary source, not a database: convert "
       "it with plexary\n"},
      {{"Animals.pdb", "--worksheet", "sheet.html", "--names", "names.txt"},
       "#puzzle \"A\"\nCAT\nODE\nWEB\n#puzzle_end\n#puzzle \"B\"\nAB\n#puzzle_end\n",
       "plexary-inspect: error: \"names.txt\" holds 2 puzzles and the database 1 puzzle. Give "
       "--names the source the database was made from.\n"},
      {{"Animals.pdb", "--html", "key.html", "--names", "names.txt"},
       "; another farm\n#puzzle \"Farm\"\nCAT\nODE\nWEX\n#puzzle_words\nCAT\n#puzzle_end\n",
       "plexary-inspect: error: Puzzle 1 of \"names.txt\" is not the database's: its row 3 "
       "differs. Give --names the source the database was made from.\n"},
      // Each row is held against the grid as it is read: a puzzle that
      // stops short, or goes on past the grid, differs where it does.
      {{"Animals.pdb", "--html", "key.html", "--names", "names.txt"},
       "#puzzle \"Farm\"\nCAT\nODE\n#puzzle_words\nCAT\n#puzzle_end\n",
       "plexary-inspect: error: Puzzle 1 of \"names.txt\" is not the database's: its row 3 "
       "differs. Give --names the source the database was made from.\n"},
      {{"Animals.pdb", "--html", "key.html", "--names", "names.txt"},
       "#puzzle \"Farm\"\nCAT\nODE\nWEB\nCAT\n#puzzle_end\n",
       "plexary-inspect: error: Puzzle 1 of \"names.txt\" is not the database's: its row 4 "
       "differs. Give --names the source the database was made from.\n"},
      {{"Animals.pdb", "--html", "key.html", "--names", "names.txt"},
       "#puzzle \"Farm\"\n#puzzle_end\n",
       "plexary-inspect: error: Puzzle 1 of \"names.txt\" is not the database's: its row 1 "
       "differs. Give --names the source the database was made from.\n"},
      // The count is told first, whatever the rows.
      {{"Animals.pdb", "--html", "key.html", "--names", "names.txt"},
       "#puzzle \"Farm\"\nCAX\n#puzzle_end\n#puzzle \"B\"\n#puzzle_end\n",
       "plexary-inspect: error: \"names.txt\" holds 2 puzzles and the database 1 puzzle. Give "
       "--names the source the database was made from.\n"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so that a names.txt or a page from an earlier one can't
    // affect the result.
    CScratchDir scratch;
    scratch.Write("Animals.pdb", ConvertSource(scratch, "animals.txt", source, {}));
    if (!c.names.empty()) scratch.Write("names.txt", c.names);
    // Taken after the inputs are written and just before the run, so that a difference can come
    // only from the tool.
    const auto before = scratch.Snapshot();
    const CProgramResult run = RunInspectTool(c.arguments);
    EXPECT_EQ(1, run.m_status) << c.error;
    EXPECT_EQ(c.error, run.m_stderr);
    // A sheet.html or key.html, even a partly written one, would make the two snapshots differ.
    EXPECT_EQ(before, scratch.Snapshot()) << c.error;
  }
}
