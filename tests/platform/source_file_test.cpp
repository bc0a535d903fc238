#include "platform/source_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace {

std::string ReadAll(CSourceFile& file) {
  std::string bytes;
  std::uint8_t buffer[7];  // small, so that reads end mid-line
  for (std::size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;)
    bytes.append(reinterpret_cast<const char*>(buffer), got);
  return bytes;
}

}  // namespace

// The line reader owns the text rules; a file opened in text mode would
// eat the CR of CR LF, or stop at 0x1A, before the reader saw them.
TEST(SourceFile, HandsOutTheRawBytes) {
  CScratchDir dir;
  const std::string bytes = std::string(
                                "#words\r\nemu\tbird\r\n\x1A"
                                "after\r") +
                            '\0' + "\xFF\n";
  dir.Write("words.txt", bytes);
  CSourceFile file;
  ASSERT_TRUE(file.Open("words.txt"));
  EXPECT_EQ(bytes, ReadAll(file));
  EXPECT_EQ(0u, ReadAll(file).size());
}

TEST(SourceFile, OpensOnlyAFileThatIsThere) {
  CScratchDir dir;
  dir.Write("words.txt", "#words\n");
  std::filesystem::create_directory("folder");
  struct Case {
    const char* path;
    bool opens;
  };
  const Case cases[] = {
      {"words.txt", true}, {"./words.txt", true}, {"missing.txt", false},
      {"folder", false},   {"", false},
  };
  for (const auto& c : cases) {
    CSourceFile file;
    EXPECT_EQ(c.opens, file.Open(c.path)) << c.path;
    EXPECT_EQ(c.opens, file.IsOpen()) << c.path;
    EXPECT_EQ(c.opens, file.Identity().has_value()) << c.path;
  }
}

TEST(SourceFile, ClosedFileReadsNothing) {
  CScratchDir dir;
  dir.Write("words.txt", "#words\n");
  CSourceFile file;
  ASSERT_TRUE(file.Open("words.txt"));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  std::uint8_t buffer[4];
  EXPECT_EQ(0u, file.Read(buffer, sizeof buffer));
  EXPECT_FALSE(file.Identity().has_value());
}

// The overwrite check relies on this: every path to the source, however
// spelled, has the source's identity, and no other file has it.
TEST(SourceFile, IdentityBelongsToTheFileNotThePath) {
  CScratchDir dir;
  dir.Write("words.txt", "#words\n");
  dir.Write("other.txt", "#words\n");
  std::filesystem::create_directory("sub");
  std::filesystem::create_hard_link("words.txt", "sub/link.txt");
  CSourceFile file;
  ASSERT_TRUE(file.Open("words.txt"));
  const auto identity = file.Identity();
  ASSERT_TRUE(identity.has_value());

  struct Case {
    const char* path;
    bool same;
  };
  const Case cases[] = {
      {"words.txt", true},
      {"./words.txt", true},
      {"sub/../words.txt", true},
      {"sub/link.txt", true},
      {"other.txt", false},
      {"sub", false},
#ifdef _WIN32
      // Windows file names ignore case and take either separator.
      {"WORDS.TXT", true},
      {"sub\\link.txt", true},
#endif
  };
  for (const auto& c : cases) {
    const auto found = IdentifyFile(c.path);
    ASSERT_TRUE(found.has_value()) << c.path;
    EXPECT_EQ(c.same, *found == *identity) << c.path;
  }
  EXPECT_FALSE(IdentifyFile("missing.txt").has_value());
  EXPECT_FALSE(IdentifyFile("").has_value());
}
