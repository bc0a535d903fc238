// plexary-generate as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// The #puzzle line gives a size and no rows, so the program has to make the grid itself. The title
// matters as well: the converter names its database after it, which is why tests look for Zoo.pdb.
const std::string kDraft =
    "#title \"Zoo\"\n"
    "#puzzle \"Farm\" 10x8\n"
    "#puzzle_words\n"
    "HORSE\n"
    "GOAT\n"
    "#puzzle_end\n";

// Callers pass bare file names that they have just written through a CScratchDir, so they count on
// the program running inside that directory.
CProgramResult Generate(const std::vector<std::string>& arguments, const CRunLimits& limits = {}) {
  return RunProgram(PLEXARY_GENERATE_BINARY, arguments, limits);
}

TEST(GenerateCommand, WritesToStandardOutputOrTheFileOfDashO) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  const CProgramResult printed = Generate({"draft.txt", "--seed", "9"});
  EXPECT_EQ(0, printed.m_status);
  EXPECT_EQ("", printed.m_stderr);
  EXPECT_TRUE(printed.m_stdout.starts_with("; plexary-generate --seed 9\n#title"));

  // Neither the draft's name nor -o shows up in the seed line, so with the same seed the file must
  // equal the printed text byte for byte, first line included.
  const CProgramResult written = Generate({"draft.txt", "-o", "zoo.txt", "--seed", "9"});
  EXPECT_EQ(0, written.m_status);
  EXPECT_EQ("", written.m_stdout);
  EXPECT_EQ(printed.m_stdout, dir.Read("zoo.txt"));
  // Matching the printed text doesn't prove that the source is valid, so the converter has to
  // accept it and leave a database behind.
  const CProgramResult converted = RunPlexary({"zoo.txt"});
  EXPECT_EQ(0, converted.m_status) << converted.m_stderr;
  EXPECT_NE("<missing>", dir.Read("Zoo.pdb"));
}

TEST(GenerateCommand, NamesTheShapingOptionsInTheSeedLine) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  // A byte order mark, blanks around a word, an empty line and a two-byte letter must all be
  // accepted. The literal is split before "b" because b is a hex digit: written in one piece, the
  // escape would read on as \xA9b.
  dir.Write("bad.txt",
            "\xEF\xBB\xBF  ass \n\nd\xC3\xA9"
            "b\n");
  // The options come in a different order here than in the expected line, which shows that the
  // seed line has a fixed order of its own, with the seed first.
  const CProgramResult run = Generate({"--directions", "medium", "draft.txt", "--fill", "XYZ",
                                       "--forbid", "bad.txt", "--size", "20x20", "--seed", "1"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  EXPECT_TRUE(run.m_stdout.starts_with(
      "; plexary-generate --seed 1 --directions 'medium' --size '20x20' --fill 'XYZ' "
      "--forbid 'bad.txt'\n"))
      << run.m_stdout;
  // The puzzle's own size wins over --size.
  const std::size_t rows = run.m_stdout.find("10x8\n") + 5;
  // "10x8\n" is five bytes long, so `rows` is where the first grid row begins. Its newline must
  // follow 10 bytes later; a distance of 20 would mean that --size had won.
  EXPECT_EQ(10u, run.m_stdout.find('\n', rows) - rows);
}

// One bad command line with the whole of standard error it must give, compared exactly, so extra
// output fails too.
struct CCommandRefusal {
  std::vector<std::string> m_arguments;
  std::string m_stderr;
};

TEST(GenerateCommand, RefusesWithOneLineAndWritesNothing) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  dir.Write("broken.txt", "#puzzle \"X\"\n#puzzle_words\nCATALOG\nCAT\n#puzzle_end\n");
  // Some cases are subtler than they look. "0x5" is a width of 0 and a height of 5, not a hex
  // number. The escape byte of a bad seed is printed as the text \x1B, so it can't act on a
  // terminal. "./broken.txt" must be known as the same file as "broken.txt" although the spelling
  // differs. A fault in the draft's content starts with file and line instead of the program's
  // name.
  const std::vector<CCommandRefusal> cases = {
      {{}, "plexary-generate: error: Give the draft to make the puzzles of (see --help).\n"},
      {{"draft.txt", "other.txt"}, "plexary-generate: error: Give one draft only: other.txt\n"},
      {{"draft.txt", "--color"}, "plexary-generate: error: Unknown option --color (see --help).\n"},
      {{"draft.txt", "--seed"}, "plexary-generate: error: --seed needs a value.\n"},
      {{"draft.txt", "--seed", "12a"},
       "plexary-generate: error: The seed must be a number from 0 to 18446744073709551615: 12a\n"},
      {{"draft.txt", "--directions", "up"},
       "plexary-generate: error: Unknown directions \"up\": give easy, medium, hard or headings "
       "such as N,NE,E.\n"},
      {{"draft.txt", "--size", "0x5"},
       "plexary-generate: error: Incorrect size \"0x5\": each side is at least 1.\n"},
      {{"draft.txt", "--size", "300X20"},
       "plexary-generate: error: Incorrect size \"300X20\": each side is at most 255.\n"},
      {{"draft.txt", "--size", "big"},
       "plexary-generate: error: Incorrect size \"big\": give WxH, such as 15x12.\n"},
      {{"draft.txt", "--case", "title"},
       "plexary-generate: error: Unknown case \"title\": give upper, lower or keep.\n"},
      {{"draft.txt", "--seed", "\x1B[2J"},
       "plexary-generate: error: The seed must be a number from 0 to 18446744073709551615: "
       "\\x1B[2J\n"},
      {{"draft.txt", "--fill", "A\tB"},
       "plexary-generate: error: --fill needs letters, and no control characters.\n"},
      {{"draft.txt", "--forbid", "none.txt"},
       "plexary-generate: error: Couldn't find the file of forbidden words: none.txt\n"},
      {{"missing.txt"}, "plexary-generate: error: Couldn't find the draft: missing.txt\n"},
      {{"draft.txt", "-o", "draft.txt"},
       "plexary-generate: error: The source \"draft.txt\" would overwrite a file it is made "
       "from\n"},
      {{"draft.txt", "--forbid", "broken.txt", "-o", "./broken.txt"},
       "plexary-generate: error: The source \"./broken.txt\" would overwrite a file it is made "
       "from\n"},
      {{"broken.txt", "-o", "out.txt"},
       "broken.txt:4: error: The word \"CAT\" lies inside the word \"CATALOG\" of line 3!\n"},
  };
  for (const CCommandRefusal& c : cases) {
    const CProgramResult run = Generate(c.m_arguments);
    // The label is the last argument, usually the one at fault. back() on an empty vector is
    // undefined, so the case without arguments needs a text of its own.
    const std::string label = c.m_arguments.empty() ? "(none)" : c.m_arguments.back();
    EXPECT_EQ(1, run.m_status) << label;
    EXPECT_EQ(c.m_stderr, run.m_stderr) << label;
    EXPECT_EQ("", run.m_stdout) << label;
  }
  // One check after the loop covers every case: a leftover out.txt or any other new file from one
  // of them would show up in the list.
  EXPECT_EQ((std::vector<std::string>{"broken.txt", "draft.txt"}), dir.List());
  // The case with "-o draft.txt" must leave the draft as it was, which the list of names can't
  // show.
  EXPECT_EQ(kDraft, dir.Read("draft.txt"));
}

TEST(GenerateCommand, TheExampleDraftBecomesADatabase) {
  CScratchDir dir;
  const CProgramResult made =
      Generate({ProjectFile("examples/drafts/zoo.txt").string(), "-o", "zoo.txt", "--seed", "1"});
  ASSERT_EQ(0, made.m_status) << made.m_stderr;
  const CProgramResult converted = RunPlexary({"zoo.txt"});
  EXPECT_EQ(0, converted.m_status) << converted.m_stderr;
  // The example draft is read from the project's own directory, so only the made source and its
  // database may appear here.
  EXPECT_EQ((std::vector<std::string>{"Zoo.pdb", "zoo.txt"}), dir.List());
}

TEST(GenerateCommand, AnswersHelpAndVersion) {
  const CProgramResult help = Generate({"--help"});
  EXPECT_EQ(0, help.m_status);
  EXPECT_TRUE(help.m_stdout.starts_with("Usage: plexary-generate DRAFT"));
  const CProgramResult version = Generate({"--version"});
  EXPECT_EQ(0, version.m_status);
  EXPECT_TRUE(version.m_stdout.starts_with("plexary-generate "));
}

}  // namespace

namespace {

// The seed comment's line, typed again in a shell, makes the same source,
// whatever its values hold.
TEST(GenerateCommand, TheSeedLineTypedAgainMakesTheSameGrids) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  dir.Write("bad words's.txt", "TOE\n");
  // The values hold a single quote, a double quote, a blank and a dollar sign, each of which a
  // shell would treat specially if it weren't quoted.
  const CProgramResult first = Generate({"draft.txt", "--fill", "E'T \"$A", "--forbid",
                                         "bad words's.txt", "--case", "lower", "--seed", "77"});
  ASSERT_EQ(0, first.m_status) << first.m_stderr;
  const std::string comment = first.m_stdout.substr(0, first.m_stdout.find('\n'));
  // A single quote can't stand inside single quotes, so each one becomes '\'': close the quotes,
  // add an escaped quote, open them again. E'T thus turns into 'E'\''T.
  EXPECT_EQ(
      "; plexary-generate --seed 77 --fill 'E'\\''T \"$A' --forbid 'bad words'\\''s.txt' "
      "--case 'lower'",
      comment);
  const std::string typed = comment.substr(std::string("; plexary-generate ").size());
  // The argument after the -c text becomes $0, so the path of the binary needs no quoting of its
  // own. exec replaces the shell, and the status is that of the program itself.
  const CProgramResult again =
      RunProgram("/bin/sh", {"-c", "exec \"$0\" draft.txt " + typed, PLEXARY_GENERATE_BINARY});
  EXPECT_EQ(0, again.m_status) << again.m_stderr;
  EXPECT_EQ(first.m_stdout, again.m_stdout);
}

TEST(GenerateCommand, RefusesAPathTheSeedLineCannotCarry) {
  // The seed line is one comment line, and a newline or carriage return within a path would end it
  // early. Each name gets a fresh directory, so the count of files below starts from nothing.
  for (const std::string name : {"bad\nwords.txt", "bad\rwords.txt", "bad\x1Awords.txt"}) {
    CScratchDir dir;
    dir.Write("draft.txt", kDraft);
    dir.Write(name, "TOE\n");
    const CProgramResult run = Generate({"draft.txt", "--forbid", name, "-o", "out.txt"});
    EXPECT_EQ(1, run.m_status);
    // The expected text stops at a literal backslash and x, which all three names share: the
    // control byte is shown as an escape and the message stays on one line.
    EXPECT_TRUE(run.m_stderr.starts_with("plexary-generate: error: The path of --forbid \"bad\\x"))
        << run.m_stderr;
    EXPECT_NE(std::string::npos, run.m_stderr.find("give the file another name.\n"));
    // The two files are the draft and the oddly named list, so out.txt was never left behind.
    EXPECT_EQ(2u, dir.List().size());
  }
}

// A device that never ends is read only as far as the bound of what it
// stands for, and refused there.
TEST(GenerateCommand, AnEndlessFileEndsWithAMessage) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  // On Linux, character device 1,5 is the one behind /dev/zero. Making a node needs privilege, and
  // without it the assertion ends the test here.
  ASSERT_EQ(0, ::mknod((dir.Path() / "zero").c_str(), S_IFCHR | 0444, ::makedev(1, 5)));
  CRunLimits limits;
  // A reader without a bound would never finish, so the time limit turns a hang into a failure.
  limits.m_seconds = 60;
  const CProgramResult draft = Generate({"zero"}, limits);
  EXPECT_EQ(1, draft.m_status);
  EXPECT_EQ(
      "plexary-generate: error: The draft \"zero\" is larger than 256 MiB, the most a draft may "
      "hold: split it into drafts of fewer puzzles.\n",
      draft.m_stderr);
  const CProgramResult forbid = Generate({"draft.txt", "--forbid", "zero"}, limits);
  EXPECT_EQ(1, forbid.m_status);
  EXPECT_EQ(
      "plexary-generate: error: The file of forbidden words \"zero\" is larger than 1 MiB, the "
      "most it may hold: keep out fewer words.\n",
      forbid.m_stderr);
  EXPECT_EQ("", forbid.m_stdout);
}

TEST(GenerateCommand, SaysWhatCouldNotBeWrittenAndEndsQuietlyAtAClosedPipe) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  struct Case {
    std::vector<std::string> m_arguments;
    CRunLimits::CStdout m_stdout;
    std::string m_stderr;
  };
  // A full device gives a message naming what was being written: usage, version or source. A
  // closed pipe gives no message, yet the status is 1 in both situations.
  const Case cases[] = {
      {{"--help"},
       CRunLimits::CStdout::kFull,
       "plexary-generate: error: Couldn't write the usage to standard output: No space left on "
       "device\n"},
      {{"--version"},
       CRunLimits::CStdout::kFull,
       "plexary-generate: error: Couldn't write the version to standard output: No space left on "
       "device\n"},
      {{"draft.txt"},
       CRunLimits::CStdout::kFull,
       "plexary-generate: error: Couldn't write the source to standard output: No space left on "
       "device\n"},
      {{"--help"}, CRunLimits::CStdout::kBrokenPipe, ""},
      {{"draft.txt"}, CRunLimits::CStdout::kBrokenPipe, ""},
  };
  for (const Case& c : cases) {
    CRunLimits limits;
    limits.m_seconds = 30;
    limits.m_stdout = c.m_stdout;
    const CProgramResult run = RunProgram(PLEXARY_GENERATE_BINARY, c.m_arguments, limits);
    EXPECT_EQ(1, run.m_status) << c.m_arguments[0];
    EXPECT_EQ(c.m_stderr, run.m_stderr) << c.m_arguments[0];
  }
}

TEST(GenerateCommand, ReadsTheForbiddenWordsAsTheConverterReadsASource) {
  CScratchDir dir;
  // Without the byte order mark, and with a Windows-1252 byte in a
  // comment: the file is UTF-8 all the same, and CAFÉ one word of four.
  dir.Write("bad.txt", "; caf\xE9 in Windows-1252\nCAF\xC3\x89\n");
  // CAFÉS holds all of CAFÉ, so the refusal proves that the list was read as UTF-8 despite the
  // stray byte on its first line.
  dir.Write("draft.txt", "#puzzle \"F\" 6x6\n#puzzle_words\nCAF\xC3\x89S\n#puzzle_end\n");
  const CProgramResult run = Generate({"draft.txt", "--forbid", "bad.txt"});
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ(
      "draft.txt:3: error: The word \"CAF\xC3\x89S\" holds the forbidden word \"CAF\xC3\x89\" "
      "(line 2 of bad.txt)!\n",
      run.m_stderr);
  // The length is given because a plain literal would end at the NUL. The eight bytes are CAT, a
  // newline, d, the NUL, g and a newline.
  dir.Write("bad.txt", std::string("CAT\nd\0g\n", 8));
  const CProgramResult nul = Generate({"draft.txt", "--forbid", "bad.txt"});
  EXPECT_EQ("bad.txt:2: error: Line contains a NUL byte!\n", nul.m_stderr);
}

TEST(GenerateCommand, ShowsWarningsInTheDraftsLinesAndGoesOn) {
  CScratchDir dir;
  dir.Write("draft.txt", "#puzzle \"F\" 6x6\n#puzzle_words\nOWL\nowl\n#puzzle_end\n");
  const CProgramResult run = Generate({"draft.txt"});
  EXPECT_EQ(0, run.m_status);
  EXPECT_EQ("draft.txt:4: warning: Repeating word ignored: OWL\n", run.m_stderr);
  // The repeated word is ignored but its line stays in the source, in upper case.
  EXPECT_NE(std::string::npos, run.m_stdout.find("\nOWL\nOWL\n#puzzle_end\n"));
}

}  // namespace

namespace {

// The largest grid, one fill letter and a forbidden word of all but as
// many of it: the fill is told to be the obstacle at once.
TEST(GenerateCommand, NamesTheFillAsTheObstacleWithoutSearchingOn) {
  CScratchDir dir;
  dir.Write("draft.txt", "#puzzle \"Big\" 255x255\n#puzzle_words\nBEE\nCOB\n#puzzle_end\n");
  // The two words cover at most six cells, so most of the 255 rows can hold nothing but A. Each
  // such row spells the 251 letters, whatever the placement.
  dir.Write("bad.txt", std::string(251, 'A') + "\n");
  CRunLimits limits;
  limits.m_seconds = 60;
  const CProgramResult run =
      Generate({"draft.txt", "--fill", "A", "--forbid", "bad.txt", "-o", "out.txt"}, limits);
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ(
      "draft.txt:1: error: The letters of --fill that this puzzle may use, \"A\", cannot fill the "
      "free cells of 255x255 without spelling a forbidden word or one of its words again: give "
      "more letters with --fill.\n",
      run.m_stderr);
  EXPECT_EQ(2u, dir.List().size());
}

}  // namespace
