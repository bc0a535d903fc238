// The output file when the machine fails: the program is run with the
// failure injected (a file-size limit, no file handle left, a directory it
// may not write, a target it cannot replace) and must end with status 1,
// one message naming the file, and the directory exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/fifo_feeder.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The animals source: its Animals.pdb is 112 bytes of header and record list,
// then record 0 (205 bytes, to offset 317), records 1 and 2 (5 bytes each,
// to 327) and record 3 (55 bytes, to 382).
constexpr const char* kSource =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\ta night bird\n";
constexpr std::uint64_t kOutputSize = 382;
// An older Animals.pdb, to be kept: a database header without records.
std::string OlderDatabase() {
  std::string header = "Animals";
  header.resize(60, '\0');
  header += "PXLTTQRN";
  header.resize(80, '\0');
  return header;
}
constexpr int kSeconds = 60;

constexpr std::string_view kNoHandleLeft = "no file handle left for the output";

const std::string kWriteFailed =
    "plexary: error: Couldn't write the output file \"Animals.pdb\": File too large\n";

// The source, and an older output file that a failed run must leave alone.
// Both are open to others, for the runs as an unprivileged user.
void WriteSourceAndOlderOutput(const CScratchDir& dir) {
  const auto readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read;
  fs::permissions(dir.Write("animals.txt", kSource), readable);
  fs::permissions(dir.Write("Animals.pdb", OlderDatabase()), readable);
}

CRunLimits FileSizeLimit(std::uint64_t bytes) {
  CRunLimits limits;
  limits.m_seconds = kSeconds;
  limits.m_fileSize = bytes;
  return limits;
}

}  // namespace

// The limit used below is exact: at the file's own size the run succeeds
// and writes what an unlimited run writes.
TEST(OutputFaults, FileSizeLimitAtTheFileSizeStillSucceeds) {
  CScratchDir dir;
  dir.Write("animals.txt", kSource);
  ASSERT_EQ(0, RunPlexary({"animals.txt", "-wu", "-s"}).m_status);
  const std::string unlimited = dir.Read("Animals.pdb");
  ASSERT_EQ(kOutputSize, unlimited.size());
  fs::remove(dir.Path() / "Animals.pdb");

  const CProgramResult run = RunPlexary({"animals.txt", "-wu"}, FileSizeLimit(kOutputSize));
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  EXPECT_EQ(
      "Plexary: Completed successfully! Wrote \"Animals.pdb\": 1 puzzle, 3 words, 382 "
      "bytes.\n",
      run.m_stdout);
  EXPECT_EQ(unlimited, dir.Read("Animals.pdb"));
}

TEST(OutputFaults, FailedOutputLeavesTheDirectoryAsItWas) {
  struct Case {
    std::string_view name;
    // Prepares the directory beyond the source and the older output, and
    // the conditions of the run.
    std::function<void(const CScratchDir&, CRunLimits&)> arrange;
    std::vector<std::string> options;
    std::string error;
  };
  const auto limitFileSize = [](std::uint64_t bytes) {
    return [bytes](const CScratchDir&, CRunLimits& limits) { limits = FileSizeLimit(bytes); };
  };
  const Case cases[] = {
      {"no byte may be written", limitFileSize(0), {}, kWriteFailed},
      {"limit inside the header", limitFileSize(50), {}, kWriteFailed},
      {"limit at the end of the header", limitFileSize(112), {}, kWriteFailed},
      {"limit inside record 0", limitFileSize(200), {}, kWriteFailed},
      {"limit inside record 1", limitFileSize(320), {}, kWriteFailed},
      {"limit inside the last record", limitFileSize(350), {}, kWriteFailed},
      {"limit one byte short", limitFileSize(kOutputSize - 1), {}, kWriteFailed},
      {"silent failed write", limitFileSize(200), {"-s"}, ""},
      {kNoHandleLeft,
       [](const CScratchDir&, CRunLimits& limits) {
         // The standard streams and the source take the first four. The
         // sanitizer runtime needs a pipe of its own for its checks, so
         // there the limit cannot be this tight and the row is left out.
         limits.m_openFiles = 4;
       },
       {},
       "plexary: error: Couldn't read the output file \"Animals.pdb\" to tell whether it may be "
       "replaced: Too many open files\n"},
      {"read-only directory",
       [](const CScratchDir& dir, CRunLimits& limits) {
         // Permission bits do not bind root: the run then drops to an
         // unprivileged user instead of being skipped.
         fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
         limits.m_unprivileged = true;
       },
       {},
       "plexary: error: Couldn't create the output file \"Animals.pdb\": Permission denied\n"},
      {"target is a directory that is not empty",
       [](const CScratchDir& dir, CRunLimits&) {
         fs::remove(dir.Path() / "Animals.pdb");
         fs::create_directory(dir.Path() / "Animals.pdb");
         dir.Write("Animals.pdb/keep", "kept");
       },
       {},
       "plexary: error: Couldn't write the output file \"Animals.pdb\": it is a directory, not a "
       "file\n"},
      {"silent failed replace",
       [](const CScratchDir& dir, CRunLimits&) {
         fs::remove(dir.Path() / "Animals.pdb");
         fs::create_directory(dir.Path() / "Animals.pdb");
         dir.Write("Animals.pdb/keep", "kept");
       },
       {"-s"},
       ""},
  };
  for (const auto& c : cases) {
    if (IsSanitizedBuild() && c.name == kNoHandleLeft) continue;
    CScratchDir dir;
    WriteSourceAndOlderOutput(dir);
    CRunLimits limits;
    limits.m_seconds = kSeconds;
    c.arrange(dir, limits);
    const auto before = dir.Snapshot();
    std::vector<std::string> arguments = {"animals.txt", "-wu"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const CProgramResult run = RunPlexary(arguments, limits);
    EXPECT_EQ(1, run.m_status) << c.name;
    EXPECT_EQ("", run.m_stdout) << c.name;
    EXPECT_EQ(c.error, run.m_stderr) << c.name;
    EXPECT_EQ(before, dir.Snapshot()) << c.name;
  }
}

// The target's directory goes away while the source is still being read:
// the source is a FIFO, and the run's working directory, where the
// database of a source that is no file goes, is removed before the FIFO's
// end is written.
TEST(OutputFaults, DirectoryRemovedWhileTheSourceIsRead) {
  CScratchDir dir;
  fs::create_directory(dir.Path() / "sub");
  const fs::path fifo = dir.Path() / "words.txt";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  CRunLimits limits;
  limits.m_seconds = kSeconds;
  limits.m_whileRunning = [&](int) {
    FeedFifo(fifo, "#words\ndog\ta loyal pet\n", kSeconds, [&] { fs::remove(dir.Path() / "sub"); });
  };

  fs::current_path(dir.Path() / "sub");
  const CProgramResult run = RunPlexary({"../words.txt"}, limits);
  fs::current_path(dir.Path());
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("", run.m_stdout);
  EXPECT_EQ(
      "plexary: error: Couldn't create the output file \"words.pdb\": No such file or "
      "directory\n",
      run.m_stderr);
  EXPECT_EQ((std::vector<std::string>{"words.txt"}), dir.List());
}
