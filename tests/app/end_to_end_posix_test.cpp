// The built program, run as a user runs it: its output file byte for byte,
// what it prints, and its exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "support/bytes.h"
#include "support/fifo_feeder.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// Animals.pdb as worked out by hand from examples/animals.txt with -wu.
std::string ExpectedAnimals() {
  std::string header = std::string("Animals") + std::string(25, '\0');
  header += FromHex("8000 0001 b08823ad b08823ad b08823ad 00000001 00000000 00000000");
  header += "PXLTTQRN";
  header += FromHex("00000000 00000000 0004");
  // Entries: offsets 112, 317, 322, 327; IDs 0 to 3; then the gap.
  header += FromHex("00000070 00000000 0000013d 00000001 00000142 00000002 00000147 00000003 0000");
  std::string catalogue = FromHex("0100 0000 009e 0001 0003") + std::string(20, '\0');
  catalogue += "Find the animals" + std::string(128 - 16, '\0');
  const std::string block = FromHex("001e") + std::string(20, '\0') +
                            FromHex("0303 0002 00000000") + "CATODEWEB" +
                            FromHex("00000302 00000304");
  const std::string empty(5, '\0');
  const std::string bucket3 =
      FromHex("0003 0000") +
      std::string("DOG\0a loyal pet\0EMU\0a large bird\0OWL\0a night bird\0\0", 51);
  return header + catalogue + block + empty + empty + bucket3;
}

}  // namespace

TEST(EndToEnd, TheAnimalsExampleByteForByte) {
  CScratchDir dir;
  const CProgramResult run = RunPlexary({ProjectFile("examples/animals.txt").string(), "-wu"});
  EXPECT_EQ(0, run.m_status);
  EXPECT_EQ(
      "Plexary: Completed successfully! Wrote \"Animals.pdb\": 1 puzzle, 3 words, 382 bytes.\n",
      run.m_stdout);
  EXPECT_EQ("", run.m_stderr);
  const std::string file = dir.Read("Animals.pdb");
  EXPECT_EQ(382u, file.size());
  EXPECT_EQ(Hex(ExpectedAnimals()), Hex(file));
}

TEST(EndToEnd, ReadBackByAnIndependentReader) {
  CScratchDir dir;
  ASSERT_EQ(0, RunPlexary({ProjectFile("examples/animals.txt").string(), "-wu", "-s"}).m_status);
  const CProgramResult summary = RunProgram(
      "/usr/bin/perl", {ProjectFile("tests/tools/pdb_summary.pl").string(), "Animals.pdb"});
  ASSERT_EQ(0, summary.m_status) << summary.m_stderr;
  EXPECT_EQ(
      "name: Animals\n"
      "type: PXLT\n"
      "creator: TQRN\n"
      "attributes: Open open\n"
      "version: 1\n"
      "records: 4\n"
      "record 0: size 205 id 0 category 0 flags []\n"
      "record 1: size 5 id 1 category 0 flags []\n"
      "record 2: size 5 id 2 category 0 flags []\n"
      "record 3: size 55 id 3 category 0 flags []\n",
      summary.m_stdout);
}

TEST(EndToEnd, OutcomesAndExitStatus) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"success",
       "#words\ndog\n",
       {},
       0,
       // Header, list and gap 112, the catalogue 158, buckets 1 and 2 empty (5
       // each), bucket 3 4 + "dog", two zero bytes and the end mark.
       "Plexary: Completed successfully! Wrote \"in.pdb\": 0 puzzles, 1 word, 290 bytes.\n",
       ""},
      {"silent success", "#words\ndog\n", {"-s"}, 0, "", ""},
      {"error",
       "#title\n",
       {},
       1,
       "",
       "in.txt:1: error: Incorrect title! Format: #title \"title\"\n"},
      {"silent error", "#title\n", {"-s"}, 1, "", ""},
      {"repeat warning",
       "#puzzle \"p\"\nAB\n#puzzle_words\nAB\nAB\n#puzzle_end\n",
       {},
       0,
       // Header, list and gap 88, the catalogue 158 and the puzzle's block 36.
       "Plexary: Completed successfully! Wrote \"in.pdb\": 1 puzzle, 0 words, 282 bytes.\n",
       "in.txt:5: warning: Repeating word ignored: AB\n"},
      {"case option",
       "#words\ndog\n",
       {"-wx"},
       1,
       "",
       "plexary: error: Invalid character case modifier, use -wu[pper] or -wl[ower]!\n"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    dir.Write("in.txt", c.source);
    std::vector<std::string> arguments = {"in.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CProgramResult run = RunPlexary(arguments);
    EXPECT_EQ(c.status, run.m_status) << c.name;
    EXPECT_EQ(c.out, run.m_stdout) << c.name;
    EXPECT_EQ(c.err, run.m_stderr) << c.name;
    EXPECT_EQ(c.status == 0, dir.Read("in.pdb") != "<missing>") << c.name;
  }
}

TEST(EndToEnd, TheFirstArgumentIsAlwaysThePath) {
  CScratchDir dir;
  dir.Write("animals.txt", "#words\ndog\n");
  const CProgramResult run = RunPlexary({"-s", "animals.txt"});
  EXPECT_EQ(1, run.m_status);
  // No file "-s" exists, and animals.txt does: the options came first.
  EXPECT_EQ(
      "plexary: error: Couldn't find the source file! \"-s\" does not exist. Options come after "
      "the source: plexary animals.txt -s\n",
      run.m_stderr);
  const CProgramResult two = RunPlexary({"-wu", "animals.txt", "-r'x"});
  EXPECT_EQ(
      "plexary: error: Couldn't find the source file! \"-wu\" does not exist. Options come "
      "after the source: plexary animals.txt -wu '-r'\\''x'\n",
      two.m_stderr);
  EXPECT_EQ(std::vector<std::string>{"animals.txt"}, dir.List());
  // A path with spaces needs no quoting of its own.
  dir.Write("my words.txt", "#words\ndog\n");
  EXPECT_EQ(0, RunPlexary({"my words.txt", "-s"}).m_status);
  EXPECT_NE("<missing>", dir.Read("my words.pdb"));
  // A double quote in the name is part of it, never the end of a quoted
  // path: `a` beside it must not be converted instead.
  dir.Write("a\"b.txt", "#words\ndog\n");
  dir.Write("a", "#words\ncat\n");
  const CProgramResult quoted = RunPlexary({"a\"b.txt"});
  EXPECT_EQ(0, quoted.m_status) << quoted.m_stderr;
  EXPECT_EQ("<missing>", dir.Read("a.pdb"));
  EXPECT_NE(std::string::npos, dir.Read("a\"b.pdb").find("dog"));
}

TEST(EndToEnd, HelpAndVersion) {
  CScratchDir dir;
  const CProgramResult help = RunPlexary({"--help"});
  EXPECT_EQ(0, help.m_status);
  EXPECT_NE(std::string::npos, help.m_stdout.find("-wu"));
  EXPECT_NE(std::string::npos, help.m_stdout.find("README"));
  EXPECT_EQ("", help.m_stderr);
  for (const char* alias : {"-h", "-?", "/?"}) {
    const CProgramResult same = RunPlexary({alias});
    EXPECT_EQ(0, same.m_status) << alias;
    EXPECT_EQ(help.m_stdout, same.m_stdout) << alias;
  }
  // Not alone, "--help" is a source path, and the message says so.
  const CProgramResult extra = RunPlexary({"--help", "extra"});
  EXPECT_EQ(1, extra.m_status);
  EXPECT_EQ(
      "plexary: warning: Unknown option \"extra\" ignored.\n"
      "plexary: error: Couldn't find the source file! \"--help\" does not exist. "
      "Options come after the source; plexary --help shows them.\n",
      extra.m_stderr);
  const CProgramResult version = RunPlexary({"--version"});
  EXPECT_EQ(0, version.m_status);
  EXPECT_EQ("plexary 1.0.0\n", version.m_stdout);
  EXPECT_TRUE(dir.List().empty());
}

// --check reads and reports like a conversion and leaves the directory
// as it was.
TEST(EndToEnd, CheckWritesNothing) {
  CScratchDir dir;
  dir.Write("in.txt", "#words\ndog\n");
  const CProgramResult good = RunPlexary({"in.txt", "--check"});
  EXPECT_EQ(0, good.m_status);
  EXPECT_EQ(
      "Plexary: Completed successfully! \"in.pdb\" would hold 0 puzzles, 1 word, 290 bytes; "
      "--check wrote nothing.\n",
      good.m_stdout);
  dir.Write("bad.txt", "#title\n");
  const CProgramResult bad = RunPlexary({"bad.txt", "-s", "--check"});
  EXPECT_EQ(1, bad.m_status);
  EXPECT_EQ("", bad.m_stderr);
  EXPECT_EQ((std::vector<std::string>{"bad.txt", "in.txt"}), dir.List());
}

TEST(EndToEnd, AnUnwritableOutputIsAPlatformFailure) {
  CScratchDir dir;
  dir.Write("in.txt", "#title \"x\"\n#words\ndog\n");
  // A directory where the output file should go cannot be replaced.
  std::filesystem::create_directory(dir.Path() / "x.pdb");
  dir.Write("x.pdb/keep", "k");
  const CProgramResult run = RunPlexary({"in.txt"});
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("", run.m_stdout);
  EXPECT_EQ(
      "plexary: error: Couldn't write the output file \"x.pdb\": it is a directory, not a file\n",
      run.m_stderr);
  EXPECT_EQ((std::vector<std::string>{"in.txt", "x.pdb"}), dir.List());
  const CProgramResult silent = RunPlexary({"in.txt", "-s"});
  EXPECT_EQ(1, silent.m_status);
  EXPECT_EQ("", silent.m_stdout + silent.m_stderr);
}

TEST(EndToEnd, EveryExampleConverts) {
  const std::vector<std::filesystem::path> examples = ExampleSources();
  for (const auto& path : examples) {
    CScratchDir dir;
    const CProgramResult run = RunPlexary({path.string(), "-wu"});
    EXPECT_EQ(0, run.m_status) << path << ": " << run.m_stderr;
    // The ocean grid of the wildlife example reads EEL twice: the warning
    // is right, and the example is left as it shipped.
    const std::string expected = path.filename() == "wildlife.txt"
                                     ? path.string() +
                                           ":26: warning: EEL can be read in 2 places; the game is "
                                           "given the first: column 6, row 2, south. The "
                                           "other: column 6, row 3, southwest.\n"
                                     : "";
    EXPECT_EQ(expected, run.m_stderr) << path;
    EXPECT_EQ(1u, dir.List().size()) << path;
  }
  EXPECT_GE(examples.size(), 3u);
}

// Where stdout and stderr are one stream, as on a terminal or with 2>&1,
// every warning comes before the outcome, in the source's order, however
// many blocks the warnings fill.
TEST(EndToEnd, WarningsComeBeforeTheOutcomeInOneStream) {
  constexpr int kRepeats = 1000;
  std::string words;
  std::string warnings;
  for (int i = 0; i < kRepeats; ++i) {
    words += "AB\n";
    warnings += "in.txt:" + std::to_string(6 + i) + ": warning: Repeating word ignored: AB\n";
  }
  const std::string puzzle = "#title \"x\"\n#puzzle \"p\"\nAB\n#puzzle_words\nAB\n" + words;
  struct Case {
    const char* name;
    std::string source;
    bool outputIsADirectory;
    int status;
    std::string outcome;
  };
  const Case cases[] = {
      {"success", puzzle + "#puzzle_end\n", false, 0,
       "Plexary: Completed successfully! Wrote \"x.pdb\": 1 puzzle, 0 words, 282 bytes.\n"},
      {"fault of the source", puzzle + "ZZ\n#puzzle_end\n", false, 1,
       "in.txt:" + std::to_string(6 + kRepeats) +
           ": error: Word not found :ZZ. It is not in the grid in any of the eight "
           "directions.\n"},
      {"failure of the machine", puzzle + "#puzzle_end\n", true, 1,
       "plexary: error: Couldn't write the output file \"x.pdb\": it is a directory, not a file\n"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    dir.Write("in.txt", c.source);
    if (c.outputIsADirectory) std::filesystem::create_directory(dir.Path() / "x.pdb");
    CRunLimits limits;
    limits.m_seconds = 30;
    limits.m_stdout = CRunLimits::CStdout::kWithStderr;
    const CProgramResult run = RunPlexary({"in.txt"}, limits);
    EXPECT_EQ(c.status, run.m_status) << c.name;
    EXPECT_EQ("", run.m_stdout) << c.name;
    EXPECT_EQ(warnings + c.outcome, run.m_stderr) << c.name;
  }
}

// The console is only a report: a reader that went away or a full device
// changes neither the exit status nor the file.
TEST(EndToEnd, AClosedOrFullStdoutChangesNothing) {
  for (const auto where : {CRunLimits::CStdout::kBrokenPipe, CRunLimits::CStdout::kFull}) {
    CScratchDir dir;
    dir.Write("in.txt", "#words\ndog\n");
    CRunLimits limits;
    limits.m_seconds = 30;
    limits.m_stdout = where;
    const CProgramResult run = RunPlexary({"in.txt"}, limits);
    EXPECT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_NE("<missing>", dir.Read("in.pdb"));
  }
}

// Ctrl-C, kill and a closed terminal end a run by their own signal, as for
// any program, and leave nothing of it behind, whenever they come.
TEST(EndToEnd, EndingSignalsEndTheRunByThemselves) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    CScratchDir dir;
    const std::filesystem::path fifo = dir.Path() / "words.txt";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    CRunLimits limits;
    limits.m_seconds = 30;
    // The run waits for the rest of its source when the signal comes.
    limits.m_whileRunning = [&](int process) {
      FeedFifo(fifo, "#words\ndog\n", 30, [&] {
        ::usleep(50'000);
        ::kill(process, signal);
        ::usleep(50'000);
      });
    };
    const CProgramResult run = RunPlexary({"words.txt"}, limits);
    EXPECT_FALSE(run.m_timedOut);
    EXPECT_EQ(128 + signal, run.m_status) << ::strsignal(signal);
    EXPECT_EQ(std::vector<std::string>{"words.txt"}, dir.List()) << ::strsignal(signal);
  }
}

// A title from the path keeps the path's folder for a file there, but a
// source that is no file (`plexary /dev/stdin`, a FIFO) puts its database
// into the working directory, under the path's last part.
TEST(EndToEnd, ASourceThatIsNoFileWritesIntoTheWorkingDirectory) {
  CScratchDir dir;
  std::filesystem::create_directory(dir.Path() / "sub");
  dir.Write("sub/file.txt", "#words\ndog\n");
  const std::filesystem::path fifo = dir.Path() / "sub" / "pipe.txt";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  CRunLimits limits;
  limits.m_seconds = 30;
  limits.m_whileRunning = [&](int) { FeedFifo(fifo, "#words\ncat\n", 30); };
  EXPECT_EQ(0, RunPlexary({"sub/pipe.txt", "-s"}, limits).m_status);
  EXPECT_EQ(0, RunPlexary({"sub/file.txt", "-s"}).m_status);
  EXPECT_NE("<missing>", dir.Read("pipe.pdb"));
  EXPECT_NE("<missing>", dir.Read("sub/file.pdb"));
  EXPECT_EQ((std::vector<std::string>{"pipe.pdb", "sub"}), dir.List());
}
