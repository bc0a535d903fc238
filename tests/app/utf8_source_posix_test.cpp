// File names here are bytes, as on POSIX; the Windows build names files
// through the ANSI code page instead.
// Sources and command lines written in UTF-8: what reaches the handheld is
// Palm Latin, one byte a character, and what Palm Latin cannot hold is
// refused.
#include <gtest/gtest.h>

#include "app/converter.h"
#include "support/bytes.h"
#include "support/conversion.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

// One source saved two ways. Every character is one Palm Latin has, and
// the Windows-1252 spelling is written out byte by byte.
const std::string kUtf8Source =
    "; Jeux d'été\n"
    "#title \"Café\"\n"
    "#Info \"Trouvez les mots français\"\n"
    "#puzzle \"Été\"\n"
    "ÉTÉ\n"
    "ÀBC\n"
    "ÜÖÄ\n"
    "#puzzle_words\n"
    "ÉTÉ\n"
    "ÉÀÜ\n"
    "ÄÖÜ\n"
    "ÉBÄ\n"
    "#puzzle_end\n"
    "#words\n"
    "café\tun café noir\n"
    "œuf\tà la coque\n"
    "façade\t— devant\n"
    "Straße\t„Weg“ ♥\n";
const std::string kWindows1252Source =
    "; Jeux d'\xE9t\xE9\n"
    "#title \"Caf\xE9\"\n"
    "#Info \"Trouvez les mots fran\xE7"
    "ais\"\n"
    "#puzzle \"\xC9t\xE9\"\n"
    "\xC9T\xC9\n"
    "\xC0"
    "BC\n"
    "\xDC\xD6\xC4\n"
    "#puzzle_words\n"
    "\xC9T\xC9\n"
    "\xC9\xC0\xDC\n"
    "\xC4\xD6\xDC\n"
    "\xC9"
    "B\xC4\n"
    "#puzzle_end\n"
    "#words\n"
    "caf\xE9\tun caf\xE9 noir\n"
    "\x9C"
    "uf\t\xE0 la coque\n"
    "fa\xE7"
    "ade\t\x97 devant\n"
    "Stra\xDF"
    "e\t\x84Weg\x93 \x8F\n";

std::string NameField(const std::string& file) { return file.substr(0, 32); }

std::string Field(std::string text, std::size_t width) {
  text.resize(width, '\0');
  return text;
}

std::string Repeat(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

// The bucket record holding words of `length` bytes, as hex.
std::string BucketHex(const CScratchDir& dir, const std::string& file, std::size_t length) {
  return Hex(RecordOf(dir.Read(file), length));
}

}  // namespace

TEST(Utf8Source, SavedInUtf8OrWindows1252ItGivesTheSameDatabase) {
  CScratchDir legacy;
  const CConversion legacyRun = Convert(legacy, kWindows1252Source);
  ASSERT_EQ(0, legacyRun.m_status) << legacyRun.Last();
  // The output file is named as the user wrote the title, in UTF-8.
  ASSERT_EQ((std::vector<std::string>{"Caf\xC3\xA9.pdb", "source.txt"}), legacy.List());
  const std::string expected = legacy.Read("Caf\xC3\xA9.pdb");
  EXPECT_EQ(Field("Caf\xE9", 32), NameField(expected));
  EXPECT_EQ(Hex(std::string("\x00\x01\x00\x00"
                            "caf\xE9\0un caf\xE9 noir\0\0",
                            23)),
            Hex(RecordOf(expected, 4)));

  for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
    CScratchDir dir;
    const CConversion run = Convert(dir, bom + kUtf8Source);
    ASSERT_EQ(0, run.m_status) << run.Last();
    ASSERT_EQ((std::vector<std::string>{"Café.pdb", "source.txt"}), dir.List());
    EXPECT_EQ(Hex(expected), Hex(dir.Read("Café.pdb"))) << "BOM: " << !bom.empty();
  }
}

// -wu and -wl change the case of every letter Palm Latin has in both
// cases, whichever way the source was saved; grids and puzzle words stay
// as written.
TEST(Utf8Source, CaseOptionsChangeAccentedLettersInBothEncodings) {
  struct Case {
    const char* option;
    std::size_t length;
    std::string bucket;
  };
  const Case cases[] = {
      {"-wu", 3,
       std::string("\x00\x01\x00\x00"
                   "\x8CUF\0\xE0 la coque\0\0",
                   20)},
      {"-wu", 4,
       std::string("\x00\x01\x00\x00"
                   "CAF\xC9\0un caf\xE9 noir\0\0",
                   23)},
      {"-wu", 6,
       std::string("\x00\x02\x00\x00"
                   "FA\xC7"
                   "ADE\0\x97 devant\0"
                   "STRA\xDF"
                   "E\0\x84Weg\x93 \x8F\0\0",
                   36)},
      {"-wl", 4,
       std::string("\x00\x01\x00\x00"
                   "caf\xE9\0un caf\xE9 noir\0\0",
                   23)},
      {"-wl", 6,
       std::string("\x00\x02\x00\x00"
                   "fa\xE7"
                   "ade\0\x97 devant\0"
                   "stra\xDF"
                   "e\0\x84Weg\x93 \x8F\0\0",
                   36)},
  };
  for (const Case& c : cases) {
    CScratchDir legacy;
    ASSERT_EQ(0, Convert(legacy, kWindows1252Source, c.option).m_status) << c.option;
    CScratchDir dir;
    ASSERT_EQ(0, Convert(dir, kUtf8Source, c.option).m_status) << c.option;
    const std::string expected = legacy.Read("Caf\xC3\xA9.pdb");
    EXPECT_EQ(Hex(expected), Hex(dir.Read("Café.pdb"))) << c.option;
    EXPECT_EQ(Hex(c.bucket), Hex(RecordOf(expected, c.length))) << c.option << " " << c.length;
    // Record 0 holds the grid and the puzzle words: as without the option.
    CScratchDir plain;
    ASSERT_EQ(0, Convert(plain, kWindows1252Source).m_status);
    EXPECT_EQ(Hex(RecordOf(plain.Read("Caf\xC3\xA9.pdb"), 0)), Hex(RecordOf(expected, 0)));
  }
}

TEST(Utf8Source, AccentedGridRowsAndWordsTakeOneCellALetter) {
  CScratchDir dir;
  ASSERT_EQ(0, Convert(dir, kUtf8Source).m_status);
  const std::string catalogue = RecordOf(dir.Read("Café.pdb"), 0);
  EXPECT_EQ("001e" + std::string(40, '0') +
                "0303"
                "0004"
                "00000000" +
                Hex("\xC9T\xC9\xC0"
                    "BC\xDC\xD6\xC4") +
                "00000302"   // ÉTÉ to the right
                "00000304"   // ÉÀÜ down
                "02020306"   // ÄÖÜ to the left from the last cell
                "00000303",  // ÉBÄ down and right
            Hex(catalogue.substr(158)));

  // A row is as long as its letters, not its bytes.
  CScratchDir rows;
  const CConversion run = Convert(rows, "#puzzle \"p\"\nÉTÉ\nABC\n#puzzle_end\n");
  EXPECT_EQ(0, run.m_status) << run.Last();
  ExpectRefusals({
      {"one letter too many", "#puzzle \"p\"\nABC\nÉTÉS\n#puzzle_end\n",
       "source.txt:3: error: Puzzle row length differs from the first row! This row has 4 letters, "
       "the first has 3."},
      {"a row of 256 letters", "#puzzle \"p\"\n" + Repeat("é", 256) + "\n#puzzle_end\n",
       "source.txt:2: error: Puzzle row is longer than 255 characters! This row has 256."},
  });
}

TEST(Utf8Source, LimitsCountPalmLatinBytes) {
  CScratchDir dir;
  // 511 letters take 1,022 bytes of UTF-8 and fit; the word goes into the
  // bucket of its letters.
  const CConversion run =
      Convert(dir, "#title \"" + Repeat("é", 100) + "\"\n" + "#Info \"" + Repeat("ü", 200) +
                       "\"\n" + "#words\ncafé\n" + Repeat("é", 511) + "\n");
  ASSERT_EQ(0, run.m_status) << run.Last();
  // The title keeps 79 letters: 31 in the name field, all of them in UTF-8
  // in the file name.
  const std::string fileName = Repeat("é", 79) + ".pdb";
  ASSERT_EQ((std::vector<std::string>{"source.txt", fileName}), dir.List());
  const std::string file = dir.Read(fileName);
  EXPECT_EQ(Field(std::string(31, '\xE9'), 32), NameField(file));
  EXPECT_EQ(Hex(Field(std::string(127, '\xFC'), 128)), Hex(RecordOf(file, 0).substr(30, 128)));
  EXPECT_EQ("00010000" + Hex("caf\xE9") + "000000", BucketHex(dir, fileName, 4));
  EXPECT_EQ("00010000" + Hex(std::string(511, '\xE9')) + "000000", BucketHex(dir, fileName, 511));

  ExpectRefusals({
      {"512 letters", "#words\n" + Repeat("é", 512) + "\n",
       "source.txt:2: error: Line is longer than 511 characters!"},
      {"more than the line storage holds", "#words\n" + Repeat("é", 1500) + "\n",
       "source.txt:2: error: Line is longer than 511 characters!"},
      // The line is converted before its length is checked.
      {"too long, and a character Palm Latin lacks", "#words\n😀" + Repeat("é", 1500) + "\n",
       "source.txt:2: error: Character U+1F600 cannot be shown on the handheld!"},
  });
}

TEST(Utf8Source, CharactersThePalmCannotShowAreRefused) {
  ExpectRefusals({
      {"emoji in a word", "#words\ndog\nsmile 😀\n",
       "source.txt:3: error: Character U+1F600 cannot be shown on the handheld!"},
      {"CJK in a text", "#words\ncat\t猫\n",
       "source.txt:2: error: Character U+732B cannot be shown on the handheld!"},
      {"CJK in a grid row", "#puzzle \"p\"\n一二\n#puzzle_end\n",
       "source.txt:2: error: Character U+4E00 cannot be shown on the handheld!"},
      {"emoji in the title", "#title \"Zoo 🐘\"\n#words\ndog\n",
       "source.txt:1: error: Character U+1F418 cannot be shown on the handheld!"},
      {"emoji in the info text", "; fine\n#Info \"🐘\"\n#words\ndog\n",
       "source.txt:2: error: Character U+1F418 cannot be shown on the handheld!"},
      {"a letter Windows-1252 has and Palm Latin not", "#words\nŽaba\n",
       "source.txt:2: error: Character U+017D cannot be shown on the handheld!"},
      {"a byte that is not UTF-8 behind a byte order mark", "\xEF\xBB\xBF#words\ndog\ncaf\xE9\n",
       "source.txt:3: error: Line is not valid UTF-8!"},
  });
}

TEST(Utf8Source, ARefusedSourceLeavesTheDirectoryAsItWas) {
  for (const std::string character : {"😀", "一"}) {
    CScratchDir dir;
    dir.Write("Zoo.pdb", "the old database");
    const CConversion run =
        Convert(dir, "#title \"Zoo\"\n#words\ndog\n; " + character + "\nca" + character + "t\n");
    EXPECT_EQ(1, run.m_status);
    EXPECT_EQ((std::vector<std::string>{"Zoo.pdb", "source.txt"}), dir.List());
    EXPECT_EQ("the old database", dir.Read("Zoo.pdb"));
  }
}

TEST(Utf8Source, CommentLinesAreNeverConverted) {
  struct Case {
    const char* name;
    std::string source;
  };
  const Case cases[] = {
      {"emoji and CJK", "; 😀 一 猫\n#words\n  ; 🐘\ncafé\n"},
      {"behind a byte order mark, a byte that is not UTF-8",
       "\xEF\xBB\xBF; caf\xE9\n#words\ncafé\n"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source);
    EXPECT_EQ(0, run.m_status) << c.name << ": " << run.Last();
    EXPECT_EQ("00010000" + Hex("caf\xE9") + "000000", BucketHex(dir, "source.pdb", 4)) << c.name;
  }
}

TEST(Utf8Source, MessagesShowWordsAsWritten) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> shown;
  };
  const std::string grid = "#puzzle \"p\"\nÉTÉ\nABC\n#puzzle_words\n";
  const Case cases[] = {
      {"UTF-8",
       grid + "ÉTÉ\nÉTÉ\nÀB\n#puzzle_end\n",
       {"source.txt:6: warning: Repeating word ignored: ÉTÉ",
        "source.txt:7: error: Word not found :ÀB. It is not in the grid in any of the eight "
        "directions."}},
      {"Windows-1252",
       "#puzzle \"p\"\n\xC9T\xC9\n#puzzle_words\n\xC9T\xC9\n\xC9T\xC9\n\xC0\n#puzzle_end\n",
       {"source.txt:5: warning: Repeating word ignored: \xC9T\xC9",
        "source.txt:6: error: Word not found :\xC0. It is not in the grid in any of the eight "
        "directions."}},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    EXPECT_EQ(c.shown, Convert(dir, c.source).m_shown) << c.name;
  }
}

TEST(Utf8Source, StripSetTypedInUtf8) {
  struct Case {
    const char* name;
    std::string source;
    std::string options;
    std::string fileName;
    std::size_t bucket;
    std::string word;
  };
  const Case cases[] = {
      {"UTF-8 source", "#words\ncafé\n", "-ré", "source.txt", 3, "caf"},
      {"Windows-1252 source", "#words\ncaf\xE9\n", "-ré", "source.txt", 3, "caf"},
      {"S and M beside a suit", "#words\nc♥ur -x\n", "-rSM♥", "source.txt", 4, "curx"},
      {"command line in Windows-1252", "#words\ncaf\xE9\n", "-r\xE9", "source.txt", 3, "caf"},
      // One byte that is not UTF-8 anywhere on the command line leaves the
      // strip set as typed: these bytes are not in the word.
      {"command line not UTF-8 as a whole", "#words\ncafé\n", "-ré", "caf\xE9.txt", 4, "caf\xE9"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source, c.options, c.fileName);
    ASSERT_EQ(0, run.m_status) << c.name << ": " << run.Last();
    const std::string output = c.fileName.substr(0, c.fileName.size() - 4) + ".pdb";
    EXPECT_EQ("00010000" + Hex(c.word) + "000000", BucketHex(dir, output, c.bucket)) << c.name;
  }

  // Refused before the source is even looked for.
  CScratchDir dir;
  CRecordingConsole console;
  CConverter converter(console);
  EXPECT_EQ(1, converter.Run("missing.txt -r😀"));
  EXPECT_EQ(
      std::vector<std::string>{
          "plexary: error: Character U+1F600 cannot be shown on the handheld!"},
      console.m_shown);
}

TEST(Utf8Source, TitleFromAPathTypedInUtf8) {
  struct Case {
    const char* name;
    std::string path;
    std::string source;
    std::string output;
    std::string nameField;
  };
  const Case cases[] = {
      {"UTF-8 path", "Café.txt", "#words\ndog\n", "Café.pdb", "Caf\xE9"},
      {"Windows-1252 path", "Caf\xE9.txt", "#words\ndog\n", "Caf\xE9.pdb", "Caf\xE9"},
      {"UTF-8 path, Windows-1252 source", "Café.txt", "#words\ncaf\xE9\n", "Café.pdb", "Caf\xE9"},
      {"a #title replaces it", "😀.txt", "#title \"Zoo\"\n#words\ndog\n", "Zoo.pdb", "Zoo"},
      // The 79-byte cut would split the 27th suit: the title keeps the 26
      // whole ones, in the file name and in the name field alike.
      {"cut inside a character", Repeat("♥", 27) + ".txt", "#words\ndog\n",
       Repeat("♥", 26) + ".pdb", std::string(26, '\x8F')},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source, "", c.path);
    ASSERT_EQ(0, run.m_status) << c.name << ": " << run.Last();
    EXPECT_EQ(Hex(Field(c.nameField, 32)), Hex(NameField(dir.Read(c.output)))) << c.name;
    EXPECT_EQ(2u, dir.List().size()) << c.name;
  }

  // Found out at the end of the source, where the title is final.
  CScratchDir dir;
  const CConversion run = Convert(dir, "#words\ndog\n; end\n", "", "😀.txt");
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("\xF0\x9F\x98\x80.txt:3: error: Character U+1F600 cannot be shown on the handheld!",
            run.Last());
  EXPECT_EQ(std::vector<std::string>{"😀.txt"}, dir.List());
}

TEST(Utf8Source, ATitleFromTheSourceNamesItsFileInUtf8) {
  CScratchDir dir;
  const CConversion run = Convert(dir, "#title \"a/été\\\\x\"\n#words\ndog\n");
  ASSERT_EQ(0, run.m_status) << run.Last();
  EXPECT_EQ((std::vector<std::string>{"a_été__x.pdb", "source.txt"}), dir.List());
  EXPECT_EQ(Field("a/\xE9t\xE9\\\\x", 32), NameField(dir.Read("a_été__x.pdb")));
}
