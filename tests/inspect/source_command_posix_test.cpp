// plexary-inspect --source as a user runs it, with the built programs:
// the source it writes converts with plexary to the database it came from,
// and a database no source gives back is refused with nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

constexpr std::string_view kAnimals =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\ta night bird\n";

// The one file a run of `plexary source` writes: the database it names.
std::string ConvertBack(const CScratchDir& scratch, const std::string& source) {
  const auto before = scratch.List();
  const CProgramResult run = RunPlexary({source, "-s"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  for (const auto& name : scratch.List())
    if (std::find(before.begin(), before.end(), name) == before.end()) return scratch.Read(name);
  ADD_FAILURE() << "plexary wrote no file";
  return {};
}

}  // namespace

TEST(InspectSourceCommand, EveryExampleComesBackFromItsSource) {
  for (const char* example : {"animals.txt", "kitchen.txt", "wildlife.txt"}) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"-wu"}, {"-wl"}, {"-rSM."}}) {
      SCOPED_TRACE(std::string(example) + (options.empty() ? "" : " " + options[0]));
      CScratchDir scratch;
      const std::string source = ReadFileBytes(ProjectFile(std::string("examples/") + example));
      const std::string original = ConvertSource(scratch, example, source, options);
      // Only the database read back is left, so that a fresh one shows.
      for (const auto& name : scratch.List()) std::filesystem::remove(scratch.Path() / name);
      scratch.Write("original.pdb", original);
      const CProgramResult run = RunInspectTool({"original.pdb", "--source", "back.txt"});
      EXPECT_EQ(0, run.m_status);
      EXPECT_EQ("", run.m_stdout);
      EXPECT_EQ("", run.m_stderr);
      EXPECT_EQ(original, ConvertBack(scratch, "back.txt"));
    }
  }
}

TEST(InspectSourceCommand, RefusedDatabaseWritesNothing) {
  CScratchDir scratch;
  std::string file = ConvertSource(scratch, "animals.txt", kAnimals, {"-wu"});
  file[331] = ';';  // the bucket word DOG
  scratch.Write("odd.pdb", file);
  scratch.Write("back.txt", "; Made by plexary-inspect --source from old.pdb (382 bytes).\n");
  const auto before = scratch.Snapshot();
  const CProgramResult run = RunInspectTool({"odd.pdb", "--source", "back.txt"});
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("", run.m_stdout);
  EXPECT_EQ(
      "plexary-inspect: error: odd.pdb: no source converts back to this database: offset 331 "
      "(0x14b): bucket 3, "
      "entry 1: the word \";OG\" begins with \";\", so a source would skip its line as a "
      "comment\n",
      run.m_stderr);
  EXPECT_EQ(before, scratch.Snapshot());
}

TEST(InspectSourceCommand, ReplacesAnEarlierSourceWhole) {
  CScratchDir scratch;
  scratch.Write("Animals.pdb", ConvertSource(scratch, "animals.txt", kAnimals, {}));
  scratch.Write("back.txt", "; Made by plexary-inspect --source from old.pdb (9 bytes).\n" +
                                std::string(5000, 'x'));
  const CProgramResult run = RunInspectTool({"Animals.pdb", "--source", "back.txt"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  const std::string source = scratch.Read("back.txt");
  EXPECT_EQ(0u, source.rfind("\xef\xbb\xbf; Made by plexary-inspect --source from Animals.pdb", 0));
  EXPECT_EQ(std::string::npos, source.find('x' + std::string(10, 'x')));
  EXPECT_EQ((std::vector<std::string>{"Animals.pdb", "animals.txt", "back.txt"}), scratch.List());
}
