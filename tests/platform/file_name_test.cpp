#include "platform/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "app/converter.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
bool ExpectedForbidden(unsigned char byte) {
  return (byte >= 1 && byte <= 31) ||
         std::string_view("<>:\"|?*").find(static_cast<char>(byte)) != std::string_view::npos;
}
#else
constexpr bool kWindows = false;
bool ExpectedForbidden(unsigned char) { return false; }
#endif

// What "Café" gives on this platform when its source is 8-bit: the bytes
// themselves on POSIX, their Windows-1252 reading in UTF-8 on Windows.
const std::string kEightBitCafe = kWindows ? "Caf\xC3\xA9" : "Caf\xE9";

}  // namespace

TEST(FileName, ForbiddenCharactersOfThisPlatform) {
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
    CTitleEncoding encoding;
    std::string file;
  };
  const auto kUtf8 = CTitleEncoding::kUtf8;
  const auto kEightBit = CTitleEncoding::kEightBit;
  const std::string reserved = kWindows ? "a_b_c_d_e_f_g_h" : "a<b>c:d\"e|f?g*h";
  const Case cases[] = {
      {"plain", "Animals", kUtf8, "Animals"},
      {"separators", "../up/and\\back", kUtf8, ".._up_and_back"},
      {"escape sequence", "\x1B[31mred\x1B[0m", kUtf8, "_[31mred_[0m"},
      {"first and last control byte", "\x01x\x1F", kEightBit, "_x_"},
      {"delete",
       "a\x7F"
       "b",
       kUtf8, "a_b"},
      {"space and tilde stay", " ~ ", kUtf8, " ~ "},
      {"reserved by Windows", "a<b>c:d\"e|f?g*h", kUtf8, reserved},
      {"UTF-8", "Caf\xC3\xA9", kUtf8, "Caf\xC3\xA9"},
      {"8-bit", "Caf\xE9", kEightBit, kEightBitCafe},
      {"8-bit control bytes",
       "\x1B"
       "Caf\xE9\x7F",
       kEightBit, "_" + kEightBitCafe + "_"},
      {"empty", "", kEightBit, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.file, FileNameFromTitle(c.title, c.encoding)) << c.name;
}

// A title from the source names a file in the working directory, made only
// of characters this platform takes.
TEST(FileName, TitleFromTheSourceBecomesAFileHere) {
  CScratchDir dir;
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
  const Case cases[] = {
      {"UTF-8 title",
       "t.txt",
       "#title \"" + cafeUtf8 + "\"\n" + words,
       0,
       {cafeUtf8 + ".pdb", "t.txt"}},
      {"8-bit title",
       "t.txt",
       "#title \"Caf\xE9\"\n" + words,
       0,
       {kEightBitCafe + ".pdb", "t.txt"}},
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
