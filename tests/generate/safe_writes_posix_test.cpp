// What plexary-generate -o does with what stands where the source goes: it
// replaces only a source it made (its seed comment on the first line)
// unless told to with --force, writes through a link, straight into a
// device, a FIFO or standard output, and never over the draft or the
// forbidden words, however the path is spelt.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/output_targets.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDraft =
    "#title \"Zoo\"\n#puzzle \"Farm\" 6x6\n#puzzle_words\nHORSE\nGOAT\n#puzzle_end\n";
constexpr std::string_view kOurs =
    "; plexary-generate --seed 1\n#title \"Zoo\"\n#puzzle \"Farm\"\nAB\n#puzzle_words\nAB\n";

CProgramResult Generate(std::vector<std::string> arguments, const CRunLimits& limits = {}) {
  arguments.insert(arguments.end(), {"--seed", "12"});
  return RunProgram(PLEXARY_GENERATE_BINARY, arguments, limits);
}

std::string FreshSource() {
  CScratchDir dir;
  dir.Write("draft.txt", std::string(kDraft));
  const CProgramResult run = Generate({"draft.txt"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  return run.m_stdout;
}

}  // namespace

TEST(GenerateSafeWrites, TheSourceReplacesOnlyWhatItMay) {
  RunTargetTable(
      {CTargetKind::kAbsent, CTargetKind::kOurs, CTargetKind::kEmpty, CTargetKind::kForeign,
       CTargetKind::kLinkToOurs, CTargetKind::kLinkToForeign, CTargetKind::kDanglingLink,
       CTargetKind::kPlantedLink, CTargetKind::kCharacterDevice, CTargetKind::kFifo,
       CTargetKind::kDirectory},
      "zoo.txt", kOurs, FreshSource(),
      [](const CScratchDir& dir, const CTargetRun&) {
        dir.Write("draft.txt", std::string(kDraft));
      },
      [](const CTargetRun& row, const CRunLimits& limits) {
        std::vector<std::string> arguments = {"draft.txt", "-o", row.m_path};
        if (row.m_force) arguments.push_back("-f");
        const CProgramResult run = Generate(arguments, limits);
        EXPECT_EQ("", run.m_stdout);
        return run;
      },
      [](const CTargetRun& row) {
        return UsualOutcome(row,
                            "plexary-generate: error: ", "was not written by plexary-generate");
      });
}

TEST(GenerateSafeWrites, NeverOverTheFilesItReads) {
  const std::string onto =
      "plexary-generate: error: The source \"%\" would overwrite a file it is made from\n";
  for (const std::string target : {"draft.txt", "./draft.txt", "draft-hard.txt", "draft-link.txt",
                                   "bad.txt", "./bad.txt", "bad-link.txt"}) {
    CScratchDir dir;
    dir.Write("draft.txt", std::string(kDraft));
    dir.Write("bad.txt", "HOG\n");
    fs::create_hard_link("draft.txt", "draft-hard.txt");
    fs::create_symlink("draft.txt", "draft-link.txt");
    fs::create_symlink("bad.txt", "bad-link.txt");
    const auto before = DetailedSnapshot(dir);
    // --force does not let it either.
    const CProgramResult run =
        Generate({"draft.txt", "--forbid", "bad.txt", "-o", target, "--force"});
    EXPECT_EQ(1, run.m_status) << target;
    std::string expected = onto;
    EXPECT_EQ(expected.replace(expected.find('%'), 1, target), run.m_stderr);
    EXPECT_EQ(before, DetailedSnapshot(dir)) << target;
  }
}

TEST(GenerateSafeWrites, DashIsStandardOutput) {
  CScratchDir dir;
  dir.Write("draft.txt", std::string(kDraft));
  const auto before = DetailedSnapshot(dir);
  const CProgramResult run = Generate({"draft.txt", "-o", "-"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  EXPECT_EQ(FreshSource(), run.m_stdout);
  EXPECT_EQ(before, DetailedSnapshot(dir));
}
