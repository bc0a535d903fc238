/*
 * Checks the way from a title to a name on disk at three depths: the test for a single character,
 * the function that turns a whole title into a name, and full converter runs whose scratch
 * directory is listed afterwards. Where Windows and other systems differ, the expected values are
 * picked at compile time, so the same tables serve both.
 */
#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "app/converter.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
// '/' and '\' are not in this set although titles lose both on every platform, so
// FileNameFromTitle has to replace them apart from this character test.
bool ExpectedForbidden(unsigned char byte) {
  return (byte >= 1 && byte <= 31) ||
         std::string_view("<>:\"|?*").find(static_cast<char>(byte)) != std::string_view::npos;
}
#else
constexpr bool kWindows = false;
bool ExpectedForbidden(unsigned char) { return false; }
#endif

}  // namespace

TEST(FileName, ForbiddenCharactersOfThisPlatform) {
  // The counter is an int because an unsigned char would wrap after 255 and the loop would never
  // end.
  for (int byte = 1; byte < 256; ++byte) {
    const auto c = static_cast<char>(byte);
    EXPECT_EQ(ExpectedForbidden(static_cast<unsigned char>(byte)), IsForbiddenFileNameCharacter(c))
        << "byte " << byte;
  }
}

// The control bytes are replaced on every platform: a title could
// otherwise send escape sequences to the terminal of whoever lists the
// directory.
TEST(FileName, NameOfATitle) {
  struct Case {
    const char* name;
    std::string title;
    std::string file;
  };
  const std::string reserved = kWindows ? "a_b_c_d_e_f_g_h" : "a<b>c:d\"e|f?g*h";
  const std::string device = kWindows ? "_" : "";
  // A C1 control takes two bytes in UTF-8 but gives one '_': C2 9B is replaced whole, while C2 A0,
  // just past the range, stays. In "../up" only the leading dot is replaced, hence "_._up".
  // Literals are split where the next character would be read as another hex digit, as with b
  // after \x7F.
  const Case cases[] = {
      {"plain", "Animals", "Animals"},
      {"separators", "../up/and\\back", "_._up_and_back"},
      {"escape sequence", "\x1B[31mred\x1B[0m", "_[31mred_[0m"},
      {"first and last control byte", "\x01x\x1F", "_x_"},
      {"delete",
       "a\x7F"
       "b",
       "a_b"},
      {"C1 controls",
       "\xC2\x9B"
       "2J\xC2\x80\xC2\x9F\xC2\xA0",
       "_2J__\xC2\xA0"},
      {"space and tilde stay", " ~ ", " ~ "},
      {"reserved by Windows", "a<b>c:d\"e|f?g*h", reserved},
      {"UTF-8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"hidden", ".profile", "_profile"},
      {"empty", "", "_"},
      {"a device on Windows", "NUL", device + "NUL"},
      {"a device with an extension", "com1.txt", device + "com1.txt"},
      {"no device", "NULL", "NULL"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.file, FileNameFromTitle(c.title)) << c.name;
}

// A title from the source names a file in the working directory, made only
// of characters this platform takes.
TEST(FileName, TitleFromTheSourceBecomesAFileHere) {
  CScratchDir dir;
  // Ten characters are replaced on Windows, elsewhere only four: \x01, '/', '\' and \x1B.
  dir.Write("source.txt", "#title \"a<b>c:d|e?f*g\x01h/i\\j\x1B\"\n#words\nemu\tbird\n");
  CRecordingConsole console;
  CConverter converter(console);
  ASSERT_EQ(0, converter.Run("source.txt -s"));
  const std::string expected = kWindows ? "a_b_c_d_e_f_g_h_i_j_.pdb" : "a<b>c:d|e?f*g_h_i_j_.pdb";
  EXPECT_EQ((std::vector<std::string>{expected, "source.txt"}), dir.List());
}

// Names outside ASCII, from the source and from the path, reach the file
// system as the characters they are (on Windows through its UTF-16 calls).
TEST(FileName, NamesOutsideAscii) {
  struct Case {
    const char* name;
    std::string sourceName;
    std::string source;
    int status;
    std::vector<std::string> files;
  };
  const std::string words = "#words\nemu\tbird\n";
  const std::string cafeUtf8 = "Caf\xC3\xA9";
  // Without a #title the source's own name is used, with .pdb for its extension. In the last row
  // the title already ends in .pdb and so names the source itself: the run must fail and add no
  // file.
  const Case cases[] = {
      {"UTF-8 title",
       "t.txt",
       "#title \"" + cafeUtf8 + "\"\n" + words,
       0,
       {cafeUtf8 + ".pdb", "t.txt"}},
      {"8-bit title, put into UTF-8",
       "t.txt",
       "#title \"Caf\xE9\"\n" + words,
       0,
       {cafeUtf8 + ".pdb", "t.txt"}},
      {"8-bit C1 control of Palm Latin",
       "t.txt",
       "#title \"x\x9By\"\n" + words,
       0,
       {"t.txt", "x_y.pdb"}},
      {"source path", "caf\xC3\xA9.txt", words, 0, {"caf\xC3\xA9.pdb", "caf\xC3\xA9.txt"}},
      {"path beyond Palm Latin",
       "\xCE\xB1\xCE\xB2.txt",
       "#title \"ab\"\n" + words,
       0,
       {"ab.pdb", "\xCE\xB1\xCE\xB2.txt"}},
      {"title names its own source",
       cafeUtf8 + ".pdb",
       "#title \"" + cafeUtf8 + ".pdb\"\n" + words,
       1,
       {cafeUtf8 + ".pdb"}},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    dir.Write(c.sourceName, c.source);
    CRecordingConsole console;
    CConverter converter(console);
    EXPECT_EQ(c.status, converter.Run(("\"" + c.sourceName + "\" -s").c_str())) << c.name;
    EXPECT_EQ(c.files, dir.List()) << c.name;
  }
}
