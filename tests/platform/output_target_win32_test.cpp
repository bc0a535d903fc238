// The Windows side of FindOutputTarget: the names Windows keeps for its
// devices are written into, never renamed over, in any folder and with any
// extension or case.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/output_file.h"
#include "platform/output_target.h"
#include "support/scratch_dir.h"

TEST(OutputTargetWin32, ReservedNamesAreDevices) {
  CScratchDir dir;
  std::filesystem::create_directory("folder");
  // A device name counts with an extension, inside a folder, in lower case and even with a blank
  // before the dot, so "NUL .pdb" must come out a stream just as plain NUL does.
  for (const char* name :
       {"NUL", "nul", "NUL.pdb", "folder\\con.txt", "COM1", "lpt9.pdb", "CONOUT$", "NUL .pdb"}) {
    const auto target = FindOutputTarget(name);
    ASSERT_TRUE(target) << name << ": " << target.Fault();
    EXPECT_EQ(COutputKind::kStream, target->m_kind) << name;
  }
  // Near misses stay ordinary names: a longer word that merely starts like a device, a port
  // numbered 0 or with two digits, a port with no number. None of them exists in the scratch
  // folder, hence kNewFile.
  for (const char* name : {"NULL.pdb", "COM0", "COM10", "LPT", "NULx", "CONSOLE"}) {
    const auto target = FindOutputTarget(name);
    ASSERT_TRUE(target) << name;
    EXPECT_EQ(COutputKind::kNewFile, target->m_kind) << name;
  }
}

TEST(OutputTargetWin32, WritingIntoNulLeavesNoFile) {
  CScratchDir dir;
  {
    // The inner block ends the object's life before the folder is listed, so a file left behind by
    // its destructor would show as well.
    COutputFile file("NUL.pdb");
    const std::uint8_t bytes[] = {1, 2, 3};
    file.Write(bytes);
    file.Commit();
  }
  EXPECT_TRUE(dir.List().empty());
}

TEST(OutputTargetWin32, AFolderIsRefusedAndAFileReplaced) {
  CScratchDir dir;
  std::filesystem::create_directory("Game.pdb");
  dir.Write("Old.pdb", "old");
  const auto folder = FindOutputTarget("Game.pdb");
  EXPECT_FALSE(folder);
  EXPECT_EQ("Couldn't write the output file \"Game.pdb\": it is a directory, not a file",
            folder.Fault());
  const auto file = FindOutputTarget("Old.pdb");
  ASSERT_TRUE(file);
  EXPECT_EQ(COutputKind::kFile, file->m_kind);
  EXPECT_EQ(3u, file->m_size);
  // Letter case makes no second place, whether the file exists or, as on the next line, does not.
  EXPECT_EQ(FindOutputTarget("old.PDB")->m_place, file->m_place);
  EXPECT_EQ(FindOutputTarget("new.pdb")->m_place, FindOutputTarget(".\\NEW.pdb")->m_place);
}
