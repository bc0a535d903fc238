#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "app/converter.h"
#include "support/scratch_dir.h"

namespace {

#ifdef _WIN32
bool ExpectedForbidden(unsigned char byte) {
  return (byte >= 1 && byte <= 31) ||
         std::string_view("<>:\"|?*").find(static_cast<char>(byte)) !=
             std::string_view::npos;
}
#else
bool ExpectedForbidden(unsigned char) { return false; }
#endif

}  // namespace

TEST(FileName, ForbiddenCharactersOfThisPlatform) {
  for (int byte = 1; byte < 256; ++byte) {
    const auto c = static_cast<char>(byte);
    EXPECT_EQ(ExpectedForbidden(static_cast<unsigned char>(byte)),
              IsForbiddenFileNameCharacter(c))
        << "byte " << byte;
  }
}

// A title from the source names a file in the working directory, made only
// of characters this platform takes.
TEST(FileName, TitleFromTheSourceBecomesAFileHere) {
  CScratchDir dir;
  dir.Write("source.txt",
            "#title \"a<b>c:d|e?f*g\x01h/i\\j\"\n#words\nemu\tbird\n");
  CRecordingConsole console;
  CConverter converter(console);
  ASSERT_EQ(0, converter.Run("source.txt -s"));
#ifdef _WIN32
  const std::string expected = "a_b_c_d_e_f_g_h_i_j.pdb";
#else
  const std::string expected = "a<b>c:d|e?f*g\x01h_i_j.pdb";
#endif
  EXPECT_EQ((std::vector<std::string>{expected, "source.txt"}), dir.List());
}
