// What plexary does with what stands where its database goes: it replaces
// only a Palm database or an empty file unless told to with --force,
// writes through a link into the file it names, straight into a device or
// a FIFO, and refuses a directory, a dangling link and a link planted in a
// directory others may write to.
#include <gtest/gtest.h>

#include "support/conversion.h"
#include "support/output_targets.h"

namespace {

constexpr const char* kSource = "#words\ndog\ta loyal pet\n";

// The database of `source`, converted with the title "T".
std::string DatabaseOf(const std::string& source) {
  CScratchDir dir;
  dir.Write("T.txt", source);
  if (RunPlexary({"T.txt", "-s"}).m_status != 0) ADD_FAILURE() << "cannot convert " << source;
  return dir.Read("T.pdb");
}

// The source lies beside the target, so that the title it gives (the
// path up to ".txt") names the target.
std::string SourceBeside(const std::string& target) {
  return target.substr(0, target.size() - 4) + ".txt";
}

}  // namespace

TEST(SafeWrites, TheDatabaseReplacesOnlyWhatItMay) {
  const std::string fresh = DatabaseOf(kSource);
  ASSERT_FALSE(fresh.empty());
  const std::string older = DatabaseOf("#words\ncat\n");
  RunTargetTable(
      {CTargetKind::kAbsent, CTargetKind::kOurs, CTargetKind::kEmpty, CTargetKind::kForeign,
       CTargetKind::kLinkToOurs, CTargetKind::kLinkToForeign, CTargetKind::kDanglingLink,
       CTargetKind::kPlantedLink, CTargetKind::kCharacterDevice, CTargetKind::kFifo,
       CTargetKind::kDirectory},
      "T.pdb", older, fresh,
      [](const CScratchDir& dir, const CTargetRun& row) {
        dir.Write(SourceBeside(row.m_path), kSource);
      },
      [](const CTargetRun& row, const CRunLimits& limits) {
        std::vector<std::string> arguments = {SourceBeside(row.m_path)};
        if (row.m_force) arguments.push_back("-f");
        const CProgramResult run = RunPlexary(arguments, limits);
        EXPECT_EQ(run.m_status == 0 ? "Plexary: Completed successfully!\n" : "",
                  FirstWordsOfSuccess(run.m_stdout));
        return run;
      },
      [](const CTargetRun& row) {
        return UsualOutcome(row, "plexary: error: ", "is not a Palm database");
      });
}

// --check reports what a conversion would, the refusal of the output
// included, and writes nothing either way.
TEST(SafeWrites, CheckReportsTheRefusalToo) {
  CScratchDir dir;
  dir.Write("T.txt", kSource);
  dir.Write("T.pdb", "symbols of a debugger, not a database");
  const auto before = dir.Snapshot();
  const CProgramResult check = RunPlexary({"T.txt", "--check"});
  EXPECT_EQ(1, check.m_status);
  EXPECT_EQ(
      "plexary: error: \"T.pdb\" exists and is not a Palm database; give --force to replace "
      "it.\n",
      check.m_stderr);
  const CProgramResult forced = RunPlexary({"T.txt", "--check", "--force"});
  EXPECT_EQ(0, forced.m_status) << forced.m_stderr;
  EXPECT_EQ(before, dir.Snapshot());
}
