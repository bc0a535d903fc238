// What plexary-inspect does with what stands where a page or a source goes:
// it replaces only what it wrote unless told to with --force, writes
// through a link, straight into a device, a FIFO or standard output, and
// refuses two outputs on one file or an output on a file it reads,
// however the path is spelt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "inspect/inspect_support.h"
#include "support/fifo_feeder.h"
#include "support/output_targets.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAnimals =
    "#title \"Animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\n";

constexpr std::string_view kOurPage =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"plexary-inspect\">\n<title>an earlier key</title>\n";
constexpr std::string_view kOurSource =
    "\xEF\xBB\xBF; Made by plexary-inspect --source from Old.pdb (382 bytes).\n#words\ncat\n";

std::string Database() {
  CScratchDir dir;
  return ConvertSource(dir, "animals.txt", std::string(kAnimals), {});
}

// What a run writes on its own, into a directory where nothing is in its way.
std::string FreshOutput(const std::string& database, const std::string& option) {
  CScratchDir dir;
  dir.Write("Animals.pdb", database);
  const CProgramResult run = RunInspectTool({"Animals.pdb", option, "out"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  return dir.Read("out");
}

void RunInspectTable(const std::string& option, const std::string& name, std::string_view ours,
                     const std::string& notOurs) {
  const std::string database = Database();
  RunTargetTable(
      {CTargetKind::kAbsent, CTargetKind::kOurs, CTargetKind::kEmpty, CTargetKind::kForeign,
       CTargetKind::kLinkToOurs, CTargetKind::kLinkToForeign, CTargetKind::kDanglingLink,
       CTargetKind::kPlantedLink, CTargetKind::kCharacterDevice, CTargetKind::kFifo,
       CTargetKind::kDirectory},
      name, ours, FreshOutput(database, option),
      [&](const CScratchDir& dir, const CTargetRun&) { dir.Write("Animals.pdb", database); },
      [&](const CTargetRun& row, const CRunLimits& limits) {
        std::vector<std::string> arguments = {"Animals.pdb", option, row.m_path};
        if (row.m_force) arguments.push_back("--force");
        const CProgramResult run = RunProgram(PLEXARY_INSPECT_BINARY, arguments, limits);
        EXPECT_EQ("", run.m_stdout);
        return run;
      },
      [&](const CTargetRun& row) {
        return UsualOutcome(row, "plexary-inspect: error: ", notOurs);
      });
}

}  // namespace

TEST(InspectSafeWrites, TheAnswerKeyReplacesOnlyWhatItMay) {
  RunInspectTable("--html", "key.html", kOurPage, "was not written by plexary-inspect");
}

TEST(InspectSafeWrites, TheSourceReplacesOnlyWhatItMay) {
  RunInspectTable("--source", "week12.txt", kOurSource,
                  "was not written by plexary-inspect --source");
}

// Two outputs on one file, or one on a file the run reads, are refused
// before anything is written, whatever spelling, hard link or symbolic
// link leads there.
TEST(InspectSafeWrites, NoTwoOutputsOnOneFileAndNoneOnAnInput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::string twoPages =
      "plexary-inspect: error: --html and --worksheet would write one file, \"%\": give each its "
      "own.\n";
  const auto on = [](std::string text, const std::string& path) {
    return text.replace(text.find('%'), 1, path);
  };
  const Case cases[] = {
      {{"--html", "key.html", "--worksheet", "key.html"}, on(twoPages, "key.html")},
      {{"--html", "key.html", "--worksheet", "./key.html"}, on(twoPages, "./key.html")},
      {{"--html", "sub/../key.html", "--worksheet", "key.html"}, on(twoPages, "key.html")},
      {{"--html", "old.html", "--worksheet", "hard.html"}, on(twoPages, "hard.html")},
      {{"--html", "old.html", "--worksheet", "soft.html"}, on(twoPages, "soft.html")},
      {{"--html", "-", "--worksheet", "-"}, on(twoPages, "-")},
      {{"--html", "./Animals.pdb"},
       "plexary-inspect: error: The page \"./Animals.pdb\" would overwrite the database it "
       "shows\n"},
      {{"--worksheet", "db-link.pdb"},
       "plexary-inspect: error: The page \"db-link.pdb\" would overwrite the database it shows\n"},
      {{"--source", "db-hard.pdb"},
       "plexary-inspect: error: The source \"db-hard.pdb\" would overwrite the database it is made "
       "from\n"},
      {{"--names", "names.txt", "--worksheet", "./names.txt"},
       "plexary-inspect: error: The page \"./names.txt\" would overwrite the source of the "
       "names\n"},
  };
  for (const Case& c : cases) {
    CScratchDir dir;
    dir.Write("Animals.pdb", Database());
    dir.Write("names.txt", std::string(kAnimals));
    dir.Write("old.html", std::string(kOurPage));
    fs::create_directory("sub");
    fs::create_hard_link("old.html", "hard.html");
    fs::create_symlink("old.html", "soft.html");
    fs::create_symlink("Animals.pdb", "db-link.pdb");
    fs::create_hard_link("Animals.pdb", "db-hard.pdb");
    const auto before = DetailedSnapshot(dir);
    std::vector<std::string> arguments = {"Animals.pdb"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CProgramResult run = RunInspectTool(arguments);
    EXPECT_EQ(1, run.m_status) << c.error;
    EXPECT_EQ("", run.m_stdout) << c.error;
    EXPECT_EQ(c.error, run.m_stderr);
    EXPECT_EQ(before, DetailedSnapshot(dir)) << c.error;
  }
}

// "-" is standard output, so that a page or a source can be piped.
TEST(InspectSafeWrites, DashWritesToStandardOutput) {
  const std::string database = Database();
  for (const std::string option : {"--html", "--worksheet", "--source"}) {
    CScratchDir dir;
    dir.Write("Animals.pdb", database);
    const auto before = DetailedSnapshot(dir);
    const CProgramResult run = RunInspectTool({"Animals.pdb", option, "-"});
    EXPECT_EQ(0, run.m_status) << option << run.m_stderr;
    EXPECT_EQ("", run.m_stderr) << option;
    EXPECT_EQ(FreshOutput(database, option), run.m_stdout) << option;
    EXPECT_EQ(before, DetailedSnapshot(dir)) << option;
  }
}

// Standard output that takes nothing: a reader that went away ends the run
// quietly, with status 1, as other tools end; a full device is told.
TEST(InspectSafeWrites, StandardOutputThatTakesNothing) {
  const std::string database = Database();
  const std::string full =
      "plexary-inspect: error: Couldn't write to standard output: No space left on device\n";
  struct Case {
    std::vector<std::string> arguments;
    CRunLimits::CStdout where;
    std::string error;
  };
  const Case cases[] = {
      {{"Animals.pdb"}, CRunLimits::CStdout::kBrokenPipe, ""},
      {{"Animals.pdb"}, CRunLimits::CStdout::kFull, full},
      {{"Animals.pdb", "--html", "-"}, CRunLimits::CStdout::kBrokenPipe, ""},
      {{"Animals.pdb", "--html", "-"},
       CRunLimits::CStdout::kFull,
       "plexary-inspect: error: Couldn't write to standard output: No space left on device\n"},
      {{"--help"}, CRunLimits::CStdout::kFull, full},
  };
  for (const Case& c : cases) {
    CScratchDir dir;
    dir.Write("Animals.pdb", database);
    CRunLimits limits;
    limits.m_seconds = 30;
    limits.m_stdout = c.where;
    const CProgramResult run = RunProgram(PLEXARY_INSPECT_BINARY, c.arguments, limits);
    EXPECT_EQ(1, run.m_status) << c.arguments.back();
    EXPECT_EQ(c.error, run.m_stderr) << c.arguments.back();
  }
}

// A stream without end (a device of zeros) is read only as far as the
// largest database its header describes (for zeros: no record, 80 bytes),
// and the first fault in that is told, instead of reading until memory
// runs out.
TEST(InspectSafeWrites, AStreamWithoutEndIsReadOnlyAsFarAsADatabaseGoes) {
  CScratchDir dir;
  const fs::path fifo = dir.Path() / "zeros.pdb";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  CRunLimits limits;
  limits.m_seconds = 30;
  // Within a pipe's buffer, since the reader stops early.
  limits.m_whileRunning = [&](int) { FeedFifo(fifo, std::string(60000, '\0'), 30); };
  const CProgramResult run = RunProgram(PLEXARY_INSPECT_BINARY, {"zeros.pdb"}, limits);
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ(
      "plexary-inspect: error: zeros.pdb: offset 60 (0x3c): the database type is "
      "\"\xE2\x90\x80\xE2\x90\x80\xE2\x90\x80\xE2\x90\x80\", not \"PXLT\"\n",
      run.m_stderr);
}
