#include "platform/output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/platform_error.h"
#include "support/scratch_dir.h"

namespace {

// Gives a view and no copy, so the text must outlive its use; the literals passed here do.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no set order, so they are sorted before being
  // compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(OutputFile, CommitReplacesTheTargetWhole) {
  CScratchDir dir;
  // The old 100 bytes are longer than the 9 new ones, so a target merely written over would show a
  // leftover tail.
  dir.Write("words.pdb", std::string(100, 'x'));
  {
    COutputFile file("words.pdb");
    file.Write(BytesOf("new "));
    file.Write(BytesOf(""));
    file.Write(BytesOf("bytes"));
    // Until the commit the old file stands.
    EXPECT_EQ(std::string(100, 'x'), dir.Read("words.pdb"));
    file.Commit();
  }
  EXPECT_EQ("new bytes", dir.Read("words.pdb"));
  EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List());
}

// Pieces are written in order, gathered in as few calls as the system
// takes: more of them than one call may gather, and empty ones between.
TEST(OutputFile, PiecesGoInOrderHoweverMany) {
  CScratchDir dir;
  std::vector<std::string> texts;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    texts.push_back(i % 7 == 0 ? "" : std::to_string(i) + ",");
    expected += texts.back();
  }
  std::vector<std::span<const std::uint8_t>> pieces;
  for (const std::string& text : texts) pieces.push_back(BytesOf(text));
  COutputFile file("pieces.txt");
  file.Write(pieces);
  file.Commit();
  EXPECT_EQ(expected, dir.Read("pieces.txt"));
}

TEST(OutputFile, UncommittedWriteLeavesNoTrace) {
  CScratchDir dir;
  dir.Write("words.pdb", "old");
  {
    COutputFile file("words.pdb");
    file.Write(BytesOf("half of it"));
    // The bytes go to a file of their own, next to the target.
    EXPECT_EQ(2u, dir.List().size());
  }
  EXPECT_EQ("old", dir.Read("words.pdb"));
  EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List());
}

// The temporary file must be on the target's volume for the replacement
// to be one step, so it is made in the target's folder.
TEST(OutputFile, WritesBesideTheTarget) {
  const char* const kTargets[] = {
      "sub/words.pdb",
#ifdef _WIN32
      "sub\\words.pdb",
#endif
  };
  for (const char* target : kTargets) {
    CScratchDir dir;
    std::filesystem::create_directory("sub");
    {
      COutputFile file(target);
      EXPECT_EQ(std::vector<std::string>{"sub"}, dir.List()) << target;
      EXPECT_EQ(1u, Names(dir.Path() / "sub").size()) << target;
      file.Commit();
    }
    EXPECT_EQ(std::vector<std::string>{"words.pdb"}, Names(dir.Path() / "sub")) << target;
  }
}

TEST(OutputFile, FailedReplaceNamesTheFileAndCleansUp) {
  CScratchDir dir;
  COutputFile file("words.pdb");
  file.Write(BytesOf("bytes"));
  // A folder that takes the name while the file is written cannot be
  // replaced.
  std::filesystem::create_directory("words.pdb");
  dir.Write("words.pdb/keep", "k");
  try {
    file.Commit();
    FAIL() << "a folder was replaced";
  } catch (const CPlatformError& failure) {
    const std::string expected = "Couldn't replace the output file \"words.pdb\": ";
    const std::string message = failure.what();
    EXPECT_EQ(expected, message.substr(0, expected.size()));
    EXPECT_GT(message.size(), expected.size());
  }
  EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List());
  EXPECT_TRUE(std::filesystem::is_directory("words.pdb"));
}
