// plexary-generate as a user runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// The title decides the name of the database the tests look for, Zoo.pdb, and the puzzle carries
// its own size, 10x8. It lists words but no grid rows, which the generator has to supply.
const std::string kDraft =
    "#title \"Zoo\"\n"
    "#puzzle \"Farm\" 10x8\n"
    "#puzzle_words\n"
    "HORSE\n"
    "GOAT\n"
    "#puzzle_end\n";

// Relative names in the arguments are meant to resolve inside the scratch directory, so a test
// that passes them creates its CScratchDir first.
CProgramResult Generate(const std::vector<std::string>& arguments) {
  return RunProgram(PLEXARY_GENERATE_BINARY, arguments);
}

TEST(GenerateCommand, WritesToStandardOutputOrTheFileOfDashO) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  // The seed is fixed so that this run and the one with -o can be compared byte for byte.
  const CProgramResult printed = Generate({"draft.txt", "--seed", "9"});
  EXPECT_EQ(0, printed.m_status);
  EXPECT_EQ("", printed.m_stderr);
  EXPECT_TRUE(printed.m_stdout.starts_with("; plexary-generate --seed 9\n#title"));

  const CProgramResult written = Generate({"draft.txt", "-o", "zoo.txt", "--seed", "9"});
  EXPECT_EQ(0, written.m_status);
  EXPECT_EQ("", written.m_stdout);
  // Equality covers the seed line too, so that line must not mention -o.
  EXPECT_EQ(printed.m_stdout, dir.Read("zoo.txt"));
  const CProgramResult converted = RunPlexary({"zoo.txt"});
  EXPECT_EQ(0, converted.m_status) << converted.m_stderr;
  EXPECT_NE("<missing>", dir.Read("Zoo.pdb"));
}

TEST(GenerateCommand, NamesTheShapingOptionsInTheSeedLine) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  // A byte order mark, stray spaces, a blank line and an accented letter must all be accepted in
  // the list. The literal is split after \xA9 because the b would otherwise be read as another hex
  // digit.
  dir.Write("bad.txt",
            "\xEF\xBB\xBF  ass \n\nd\xC3\xA9"
            "b\n");
  // The options are typed in another order than the seed line expects: directions, size, fill,
  // forbid, however they were given.
  const CProgramResult run = Generate({"--directions", "medium", "draft.txt", "--fill", "XYZ",
                                       "--forbid", "bad.txt", "--size", "20x20", "--seed", "1"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  EXPECT_TRUE(run.m_stdout.starts_with(
      "; plexary-generate --seed 1 --directions medium --size 20x20 --fill XYZ "
      "--forbid bad.txt\n"))
      << run.m_stdout;
  // The puzzle's own size wins over --size.
  const std::size_t rows = run.m_stdout.find("10x8\n") + 5;
  // The 5 skips "10x8\n", so rows is where the first grid row starts and the distance to its line
  // end is the width: 10, or 20 had --size won.
  EXPECT_EQ(10u, run.m_stdout.find('\n', rows) - rows);
}

// The expected text is the whole error output, final line break included.
struct CCommandRefusal {
  std::vector<std::string> m_arguments;
  std::string m_stderr;
};

TEST(GenerateCommand, RefusesWithOneLineAndWritesNothing) {
  CScratchDir dir;
  dir.Write("draft.txt", kDraft);
  dir.Write("broken.txt", "#puzzle \"X\"\n#puzzle_words\nCAT\nCAT\n#puzzle_end\n");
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
       "plexary-generate: error: Incorrect size \"0x5\": give WxH, each side from 1 to 255.\n"},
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
       "broken.txt:4: error: The word \"CAT\" is listed twice, also in line 3!\n"},
  };
  for (const CCommandRefusal& c : cases) {
    const CProgramResult run = Generate(c.m_arguments);
    // The last argument labels a failure; back() needs a non-empty vector, hence the separate
    // label for the first case.
    const std::string label = c.m_arguments.empty() ? "(none)" : c.m_arguments.back();
    EXPECT_EQ(1, run.m_status) << label;
    EXPECT_EQ(c.m_stderr, run.m_stderr) << label;
    EXPECT_EQ("", run.m_stdout) << label;
  }
  // All cases share one directory, so a leftover from any of them, such as out.txt, would show
  // here.
  EXPECT_EQ((std::vector<std::string>{"broken.txt", "draft.txt"}), dir.List());
  // The listing alone would not reveal a draft overwritten in place by "-o draft.txt".
  EXPECT_EQ(kDraft, dir.Read("draft.txt"));
}

TEST(GenerateCommand, TheExampleDraftBecomesADatabase) {
  CScratchDir dir;
  const CProgramResult made =
      Generate({ProjectFile("examples/drafts/zoo.txt").string(), "-o", "zoo.txt", "--seed", "1"});
  ASSERT_EQ(0, made.m_status) << made.m_stderr;
  const CProgramResult converted = RunPlexary({"zoo.txt"});
  EXPECT_EQ(0, converted.m_status) << converted.m_stderr;
  // Zoo.pdb comes first because capitals sort before small letters in byte order.
  EXPECT_EQ((std::vector<std::string>{"Zoo.pdb", "zoo.txt"}), dir.List());
}

TEST(GenerateCommand, AnswersHelpAndVersion) {
  const CProgramResult help = Generate({"--help"});
  EXPECT_EQ(0, help.m_status);
  EXPECT_TRUE(help.m_stdout.starts_with("Usage: plexary-generate DRAFT"));
  const CProgramResult version = Generate({"--version"});
  EXPECT_EQ(0, version.m_status);
  // Only the prefix is compared, so a new version number does not break the test.
  EXPECT_TRUE(version.m_stdout.starts_with("plexary-generate "));
}

}  // namespace
