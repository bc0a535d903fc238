// What FindOutputTarget makes of each thing a path may name, and what two
// paths it takes for one place; the programs' own tables hold them to the
// rest (tests/*/safe_writes_posix_test.cpp).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "platform/output_target.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// A socket bound in the working directory, which stays when it is closed.
void BindSocket(const char* name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
  ASSERT_EQ(0, ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
  ::close(fd);
}

}  // namespace

TEST(OutputTarget, WhatThePathNamesDecidesTheKind) {
  CScratchDir dir;
  dir.Write("file.txt", "12345");
  fs::create_directory("folder");
  fs::create_symlink("file.txt", "link.txt");
  fs::create_symlink("folder/../file.txt", "roundabout.txt");
  ASSERT_EQ(0, ::mkfifo("fifo", 0600));
  fs::create_symlink("fifo", "fifo-link");
  BindSocket("socket");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, ::mknod("null", S_IFCHR | 0666, ::makedev(1, 3)));
    ASSERT_EQ(0, ::mknod("disk", S_IFBLK | 0600, ::makedev(7, 0)));
  }
  const std::string real = fs::canonical("file.txt").string();
  struct Case {
    std::string path;
    COutputKind kind;
    std::string written;  // m_path; "" for a refusal
    std::string fault;
  };
  const std::string refused = "Couldn't write the output file \"";
  std::vector<Case> cases = {
      {"absent.txt", COutputKind::kNewFile, "absent.txt", ""},
      {"file.txt", COutputKind::kFile, "file.txt", ""},
      {"link.txt", COutputKind::kFile, real, ""},
      {"roundabout.txt", COutputKind::kFile, real, ""},
      {"fifo", COutputKind::kStream, "fifo", ""},
      {"fifo-link", COutputKind::kStream, "fifo-link", ""},
      {"folder", COutputKind::kNewFile, "", refused + "folder\": it is a directory, not a file"},
      {"socket", COutputKind::kNewFile, "", refused + "socket\": it is a socket, not a file"},
  };
  if (root) {
    cases.push_back({"null", COutputKind::kStream, "null", ""});
    cases.push_back({"disk", COutputKind::kNewFile, "",
                     refused + "disk\": it is a block device (a disk), not a file"});
  }
  for (const Case& c : cases) {
    const auto target = FindOutputTarget(c.path);
    if (!c.fault.empty()) {
      EXPECT_FALSE(target) << c.path;
      EXPECT_EQ(c.fault, target.Fault());
      continue;
    }
    ASSERT_TRUE(target) << c.path << ": " << target.Fault();
    EXPECT_EQ(c.kind, target->m_kind) << c.path;
    EXPECT_EQ(c.path, target->m_given);
    EXPECT_EQ(c.written, target->m_path) << c.path;
  }
  EXPECT_EQ(5u, FindOutputTarget("link.txt")->m_size);
}

// Whether the file exists yet or not, every spelling of one place is one
// place, and no two different places are.
TEST(OutputTarget, OnePlaceHoweverItIsSpelt) {
  CScratchDir dir;
  dir.Write("old.txt", "old");
  fs::create_directory("sub");
  fs::create_hard_link("old.txt", "hard.txt");
  fs::create_symlink("old.txt", "soft.txt");
  fs::create_symlink("sub", "sub-link");
  const auto placeOf = [](const std::string& path) { return FindOutputTarget(path)->m_place; };
  const std::vector<std::vector<std::string>> places = {
      {"old.txt", "./old.txt", "sub/../old.txt", "hard.txt", "soft.txt"},
      {"new.txt", "./new.txt", "sub/../new.txt", "sub-link/../new.txt"},
      {"sub/new.txt", "sub-link/new.txt", "./sub//new.txt"},
  };
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (const std::string& path : places[i]) {
      EXPECT_EQ(placeOf(places[i][0]), placeOf(path)) << path;
      for (std::size_t j = 0; j < places.size(); ++j) {
        if (j != i) {
          EXPECT_NE(placeOf(places[j][0]), placeOf(path)) << path;
        }
      }
    }
  }
  EXPECT_TRUE(WritesOnto(*FindOutputTarget("soft.txt"), "./hard.txt"));
  EXPECT_FALSE(WritesOnto(*FindOutputTarget("new.txt"), "old.txt"));
}

// An empty file, and one whose start shows it ours, may be replaced; any
// other only with --force, which the caller then does not ask about.
TEST(OutputTarget, OnlyAFileOfOursIsReplacedUnasked) {
  CScratchDir dir;
  dir.Write("ours.txt", "OURS and more");
  dir.Write("theirs.txt", "somebody's notes");
  dir.Write("empty.txt", "");
  const auto ours = [](std::string_view start) { return start == "OURS"; };
  const auto refusal = [&](const std::string& path) {
    return RefusalToReplace(*FindOutputTarget(path), 4, ours, "was not written by us");
  };
  EXPECT_EQ(std::nullopt, refusal("ours.txt"));
  EXPECT_EQ(std::nullopt, refusal("empty.txt"));
  EXPECT_EQ(std::nullopt, refusal("absent.txt"));
  EXPECT_EQ("\"theirs.txt\" exists and was not written by us; give --force to replace it.",
            refusal("theirs.txt"));
}
