// Control bytes in what the three programs echo from outside (paths,
// options, seeds) reach the terminal written out, never raw, and every
// diagnostic stays one line.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch_dir.h"

TEST(TerminalTextOfThePrograms, NothingRawReachesTheTerminal) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string stderrText;
  };
  const Case cases[] = {
      {PLEXARY_BINARY,
       {"no\x1B[2Jfile.txt"},
       "plexary: error: Couldn't find the source file! \"no\\x1B[2Jfile.txt\" does not exist.\n"},
      {PLEXARY_BINARY,
       {"x\xC2\x9B.txt"},
       "plexary: error: Couldn't find the source file! \"x\\u009B.txt\" does not exist.\n"},
      {PLEXARY_BINARY, {"good.txt", "-\x1B]0;x\x07", "-s"}, ""},
      {PLEXARY_BINARY,
       {"good.txt", "-\x1B]0;x\x07"},
       "plexary: warning: Unknown option \"-\\x1B]0;x\\x07\" ignored.\n"},
      {PLEXARY_BINARY,
       {"two\nlines.txt"},
       "two\\x0Alines.txt:1: error: Unknown directive. \"dog\" is none of #title, #Info, "
       "#puzzle, #words.\n"},
      {PLEXARY_INSPECT_BINARY,
       {"g\x1B.pdb"},
       "plexary-inspect: error: Couldn't open \"g\\x1B.pdb\": No such file or directory\n"},
      {PLEXARY_GENERATE_BINARY,
       {"draft.txt", "--seed", "\x1B[31m"},
       "plexary-generate: error: The seed must be a number from 0 to 18446744073709551615: "
       "\\x1B[31m\n"},
  };
  for (const Case& c : cases) {
    CScratchDir dir;
    // Each run gets its own folder with the same three files. The name with a line feed in it is a
    // real file whose first line is no directive, so its name is echoed at the front of a
    // diagnostic, where a raw line feed would split the message in two.
    dir.Write("good.txt", "#words\ndog\n");
    dir.Write("two\nlines.txt", "dog\n");
    dir.Write("draft.txt", "#puzzle \"A\"\n#puzzle_words\nDOG\n#puzzle_end\n");
    const CProgramResult run = RunProgram(c.program, c.arguments);
    EXPECT_EQ(c.stderrText, run.m_stderr) << c.arguments[0];
  }
}
