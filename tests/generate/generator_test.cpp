/*
 * Runs the generator on small fixed drafts and checks both what it refuses and what it writes.
 * Each draft goes in as text; the result is compared as bytes, taken apart into the rows behind a
 * "#puzzle" line, or converted and decoded again to see that each word reads where it should.
 * Seeds are set wherever a test compares runs or wants several different grids, and loops over
 * seeds look for faults that a single grid could miss by chance.
 */
#include "generate/generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/generate_support.h"
#include "puzzle/puzzle.h"
#include "source/palm_latin.h"
#include "support/puzzle_grid.h"
#include "support/scratch_dir.h"

namespace {

// The puzzle has no rows of its own, so the generator has to make them. The text "12x10" is
// searched for and replaced by the directions test, so it must stay in this form.
const std::string kFarm =
    "; farm animals\n"
    "#title \"Made\"\n"
    "#puzzle \"Farm\" 12x10\n"
    "#puzzle_words\n"
    "HORSE\n"
    "SHEEP\n"
    "GOAT\n"
    "DUCK\n"
    "COW\n"
    "#puzzle_end\n"
    "#words\n"
    "dog\ta loyal pet\n";

// Leaves every other setting at its default, so that a test states only what it changes.
CGenerateSettings Seeded(std::uint64_t seed) {
  CGenerateSettings settings;
  settings.m_seed = seed;
  return settings;
}

// m_error is the whole message with its "Error in line N: " in front, although the generator hands
// back line and text apart.
struct CDraftRefusal {
  const char* m_name;
  std::string m_draft;
  std::vector<std::string> m_forbidden;
  std::string m_error;
};

std::string OnePuzzle(const std::string& shape, const std::string& words) {
  return "#title \"Made\"\n#puzzle \"P\"" + shape + "\n#puzzle_words\n" + words + "#puzzle_end\n";
}

TEST(Generator, RefusesWhatCannotReadExactlyOnce) {
  const std::vector<CDraftRefusal> cases = {
      {"listed twice",
       OnePuzzle(" 9x9", "CAT\nDOG\nCAT\n"),
       {},
       "Error in line 6: The word \"CAT\" is listed twice, also in line 4!"},
      {"inside another",
       OnePuzzle(" 9x9", "DOG\nCATALOG\nCAT\n"),
       {},
       "Error in line 6: The word \"CAT\" lies inside the word \"CATALOG\" of line 5!"},
      {"backwards inside another",
       OnePuzzle(" 9x9", "TAC\nCATALOG\n"),
       {},
       "Error in line 4: The word \"TAC\" read backwards lies inside the word "
       "\"CATALOG\" of line 5!"},
      {"the other read backwards",
       OnePuzzle(" 9x9", "CAT\nTAC\n"),
       {},
       "Error in line 5: The word \"TAC\" read backwards lies inside the word "
       "\"CAT\" of line 4!"},
      {"a letter of another",
       OnePuzzle(" 9x9", "COW\nO\n"),
       {},
       "Error in line 5: The word \"O\" lies inside the word \"COW\" of line 4!"},
      {"longer than both sides",
       OnePuzzle(" 5x4", "CAT\nELEPHANT\n"),
       {},
       "Error in line 5: The word \"ELEPHANT\" is longer than both sides of the "
       "grid 5x4!"},
      {"longer than any grid",
       OnePuzzle("", "CAT\n" + std::string(256, 'E') + "\n"),
       {},
       "Error in line 5: The word \"" + std::string(256, 'E') +
           "\" is longer than the longest side a grid can have, 255!"},
      {"holds a forbidden word",
       OnePuzzle(" 9x9", "OWL\nCLASSIC\n"),
       {"ASS"},
       "Error in line 5: The word \"CLASSIC\" holds the forbidden word \"ASS\"!"},
      {"holds one backwards",
       OnePuzzle(" 9x9", "GOD\n"),
       {"DOG"},
       "Error in line 4: The word \"GOD\" holds the forbidden word \"DOG\" read "
       "backwards!"},
      {"too many letters",
       OnePuzzle(" 3x3", "ABC\nDEF\nGHI\nJKL\n"),
       {},
       "Error in line 2: The words of this puzzle do not fit into 3x3."},
      {"no words", OnePuzzle(" 5x5", ""), {}, "Error in line 2: This puzzle has no words to hide!"},
      {"unknown option",
       OnePuzzle(" 5x5 tricky", "CAT\n"),
       {},
       "Error in line 2: Unknown puzzle option \"tricky\"! Give a size (15x12) "
       "and directions (easy, medium, hard or headings such as N,NE,E)."},
      {"two sizes",
       OnePuzzle(" 5x5 6x6", "CAT\n"),
       {},
       "Error in line 2: Unknown puzzle option \"6x6\"! Give a size (15x12) "
       "and directions (easy, medium, hard or headings such as N,NE,E)."},
      {"side too large",
       OnePuzzle(" 256x5", "CAT\n"),
       {},
       "Error in line 2: Unknown puzzle option \"256x5\"! Give a size (15x12) "
       "and directions (easy, medium, hard or headings such as N,NE,E)."},
      {"no end",
       "; x\n#puzzle \"P\"\n#puzzle_words\nCAT\n\n",
       {},
       "Error in line 5: End of file found while looking for \"#puzzle_end\" "
       "directive!"},
      {"no name",
       "#puzzle P\n#puzzle_words\nCAT\n#puzzle_end\n",
       {},
       "Error in line 1: Error in puzzle title!\nFormat: #puzzle \"puzzle_name\""},
      {"NUL byte",
       OnePuzzle("", std::string("C\0T\n", 4)),
       {},
       "Error in line 4: Line contains a NUL byte!"},
      {"not UTF-8 behind the mark",
       "\xEF\xBB\xBF" + OnePuzzle("", "CAT\nCAF\xC9\n"),
       {},
       "Error in line 5: Line is not valid UTF-8!"},
      {"not in Palm Latin",
       OnePuzzle("", "CAT\nCAF\xC3\x89\nSMILE\xF0\x9F\x98\x80\n"),
       {},
       "Error in line 6: Character U+1F600 cannot be shown on the handheld!"},
      {"UTF-8 named as written",
       OnePuzzle("", "CAF\xC3\x89\nOWL\nCAF\xC3\x89\n"),
       {},
       "Error in line 6: The word \"CAF\xC3\x89\" is listed twice, also in line 4!"},
  };
  for (const CDraftRefusal& c : cases) {
    // Made anew for each case, so that the forbidden words of one case do not reach the next.
    CGenerateSettings settings = Seeded(1);
    settings.m_forbidden = c.m_forbidden;
    std::string source = "untouched";
    const auto fault = GenerateSource(c.m_draft, settings, source);
    // Stops here when there is no fault, as the next check reads through it.
    ASSERT_TRUE(fault) << c.m_name;
    EXPECT_EQ(c.m_error, "Error in line " + std::to_string(fault->m_line) + ": " + fault->m_text)
        << c.m_name;
  }
}

TEST(Generator, SameSeedSameBytesAndTheSeedIsWrittenAtTheTop) {
  const std::string first = Generated(kFarm, Seeded(42));
  EXPECT_EQ(first, Generated(kFarm, Seeded(42)));
  EXPECT_TRUE(first.starts_with("; plexary-generate --seed 42\n"));
  // The seed comment differs between the two sources anyway, so only the rows can show that the
  // seed changes the grid.
  EXPECT_NE(MadeRows(first, 0), MadeRows(Generated(kFarm, Seeded(43)), 0));

  // The options text is expected behind the seed as it stands, so that the comment shows the
  // options of the run along with its seed.
  CGenerateSettings shaped = Seeded(7);
  shaped.m_optionsText = "--directions easy --fill XYZ";
  EXPECT_EQ("; plexary-generate --seed 7 --directions easy --fill XYZ", SeedComment(shaped));
}

// The first puzzles differ in size and in words, yet the second must come out the same. This would
// break if all puzzles drew from one running random sequence, since the first would then use up a
// different number of draws. Nothing is converted here, so the drafts need no title.
TEST(Generator, EachPuzzleDependsOnItsPlaceAndTheSeedOnly) {
  const std::string night = "#puzzle \"Night\" 8x8\n#puzzle_words\nOWL\nBAT\nMOTH\n#puzzle_end\n";
  const std::string one = Generated("#puzzle \"A\" 6x6\n#puzzle_words\nEMU\n#puzzle_end\n" + night);
  const std::string other =
      Generated("#puzzle \"A\" 7x7\n#puzzle_words\nYAK\n#puzzle_end\n" + night);
  EXPECT_EQ(MadeRows(one, 1), MadeRows(other, 1));
}

// The draft mixes what a rewrite could easily lose: a byte order mark, CR LF line ends, a line of
// blanks, text behind a puzzle name, a blank at the end of a "#puzzle" line, and a "#puzzle" line
// inside the "#words" part that must get no rows.
TEST(Generator, KeepsEveryOtherByte) {
  const std::string draft =
      "\xEF\xBB\xBF; a comment\r\n"
      "#title \"Made\"\r\n"
      "  \r\n"
      "#puzzle \"Kept\" trailing text\r\n"
      "CAT\r\nODE\r\nWEB\r\n"
      "#puzzle_words\r\nCAT\r\n#puzzle_end\r\n"
      "#puzzle \"Made\" 6x5 \r\n"
      "; words follow\r\n"
      "#puzzle_words\r\nEMU\r\nYAK\r\n#puzzle_end\r\n"
      "#words\r\n#puzzle \"not a puzzle\"\r\n#puzzle_words\r\nkept\tas it is\r\n"
      "\x1A after the end\n";
  const std::string source = Generated(draft);
  // The seed line goes behind the byte order mark, which has to stay at the very start, and takes
  // the draft's CR LF. Without settings the seed is 0.
  ASSERT_TRUE(source.starts_with("\xEF\xBB\xBF; plexary-generate --seed 0\r\n"));
  // The mark is cut off first and put back afterwards, so that the seed line is dropped alone.
  // Counting from 1 leaves the rows of "Kept" in place, as they belong to the draft. The "#puzzle"
  // line under "#words" is counted too, but "#puzzle_words" follows it at once, so nothing is
  // dropped there.
  EXPECT_EQ("\xEF\xBB\xBF" + WithoutMadeLines(source.substr(3), 1), draft.substr(3 - 3));
  const std::vector<std::string> rows = MadeRows(source, 1);
  // The size is width by height, so 6x5 means five rows of six letters.
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ(std::string::npos, source.find("Made\" 6x5 \r\n; words"));
  // The rows stand directly behind the "#puzzle" line and before the draft's own comment, and end
  // in CR LF like the rest.
  EXPECT_NE(std::string::npos, source.find("#puzzle \"Made\" 6x5 \r\n" + rows[0] + "\r\n"));
  CScratchDir dir;
  ExpectSoundSource(dir, source, {{{"CAT"}}, {{"EMU", "YAK"}}}, {}, "kept bytes");
}

// Three drafts cover UTF-8, 8-bit text and plain ASCII. The expected words are in Palm Latin in
// all of them, because that is what the converted database holds.
TEST(Generator, WritesLettersInTheDraftsEncoding) {
  const std::string utf8 = Generated(
      "#title \"Made\"\n#puzzle \"F\" "
      "7x7\n#puzzle_words\nCAF\xC3\x89\n\xC3\x89T\xC3\x89\n#puzzle_end\n");
  // Taken by value because the conversion changes the row in place. Its length is checked only
  // afterwards: an accented letter takes two bytes in UTF-8, but one cell in the grid.
  for (std::string row : MadeRows(utf8, 0)) {
    ASSERT_TRUE(IsMultiByteUtf8(row) || row.find_first_of("\x80\xFF") == std::string::npos) << row;
    ConvertUtf8ToPalmLatin(row);
    EXPECT_EQ(7u, row.size());
  }
  CScratchDir dir;
  ExpectSoundSource(dir, utf8, {{{"CAF\xC9", "\xC9T\xC9"}}}, {}, "UTF-8");

  // The \xE9 before the line end is not valid UTF-8, so the draft must be taken as 8-bit text.
  // Each letter is then one byte, and a row of seven cells has seven bytes without conversion.
  const std::string latin = Generated(
      "#title \"Made\"\n; caf\xE9\n#puzzle \"F\" "
      "7x7\n#puzzle_words\nCAF\xC9\n\xC9T\xC9\n#puzzle_end\n");
  for (const std::string& row : MadeRows(latin, 0)) EXPECT_EQ(7u, row.size()) << row;
  CScratchDir latinDir;
  ExpectSoundSource(latinDir, latin, {{{"CAF\xC9", "\xC9T\xC9"}}}, {}, "8-bit");

  // An ASCII draft reads the same in either encoding; letters above 0x7F
  // go in as UTF-8.
  CGenerateSettings accented = Seeded(3);
  // The fill is given in Palm Latin. These letters are not in the draft, so they are what brings
  // bytes above 0x7F into the result.
  accented.m_fill = "\xC9\xC8";
  const std::string ascii = Generated(
      "#title \"Made\"\n#puzzle \"F\" 6x6\n#puzzle_words\nCAT\nOWL\n#puzzle_end\n", accented);
  EXPECT_TRUE(IsMultiByteUtf8(ascii));
  CScratchDir asciiDir;
  ExpectSoundSource(asciiDir, ascii, {{{"CAT", "OWL"}}}, {}, "ASCII draft");
}

// The directions in which the words of `rows` read, found by the search
// of the converter; the words read once and are no palindromes.
std::vector<int> DirectionsOf(const std::vector<std::string>& rows,
                              const std::vector<std::string>& words) {
  const CPuzzle grid = Grid(rows);
  std::vector<int> directions;
  for (const std::string& word : words) {
    const auto location = grid.LocateWord(word);
    // A word that is not found gives -1, which is no direction and so fails the caller's check.
    directions.push_back(location ? location->m_direction : -1);
  }
  return directions;
}

// Directions count clockwise from north as 0, so 2 and 4 are east and south, and 5 and 7 are
// southwest and northwest.
TEST(Generator, PutsWordsOnlyInTheDirectionsAsked) {
  const std::vector<std::string> words = {"HORSE", "SHEEP", "GOAT", "DUCK", "COW"};
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    CGenerateSettings settings = Seeded(seed);
    settings.m_directions = ParseDirections("easy");
    for (const int d : DirectionsOf(MadeRows(Generated(kFarm, settings), 0), words))
      EXPECT_TRUE(d == 2 || d == 4) << "seed " << seed << ": direction " << d;
    // The "#puzzle" line's own directions win over the option.
    std::string draft = kFarm;
    // The settings still ask for "easy" here. As the two sets share no direction, a single word
    // placed by the option instead of the line would fail the check.
    draft.replace(draft.find("12x10"), 5, "12x10 NW,SW");
    for (const int d : DirectionsOf(MadeRows(Generated(draft, settings), 0), words))
      EXPECT_TRUE(d == 5 || d == 7) << "seed " << seed << ": direction " << d;
  }
}

// The allowed letters are those of the three words, each once. A capital would fail too, so this
// also shows that lower case is kept.
TEST(Generator, FillsWithTheWordsOwnLettersInTheirCase) {
  const std::string source =
      Generated("#puzzle \"Low\" 9x9\n#puzzle_words\nhorse\nsheep\ngoat\n#puzzle_end\n");
  for (const std::string& row : MadeRows(source, 0))
    EXPECT_EQ(std::string::npos, row.find_first_not_of("horsepgat")) << row;
}

TEST(Generator, FindsTheSmallestSquareThatFits) {
  // Ten letters in a row need a side of ten.
  const std::vector<std::string> rows =
      MadeRows(Generated("#puzzle \"Long\"\n#puzzle_words\nABCDEFGHIJ\n#puzzle_end\n"), 0);
  ASSERT_EQ(10u, rows.size());
  EXPECT_EQ(10u, rows[0].size());
  // 5 x 4 letters cannot go into a square smaller than 5 x 5.
  const std::vector<std::string> square = MadeRows(
      Generated("#puzzle \"S\"\n#puzzle_words\nABCDE\nFGHIJ\nKLMNO\nPQRST\n#puzzle_end\n"), 0);
  // The 20 letters share none, so no two words can cross and each needs its own cells: 4 x 4 has
  // only 16. A larger square is accepted, since fitting by number of cells does not promise an
  // arrangement.
  EXPECT_GE(square.size(), 5u);
  EXPECT_EQ(square.size(), square[0].size());
}

TEST(Generator, KeepsForbiddenWordsOutOfTheFill) {
  CGenerateSettings settings = Seeded(5);
  // Over the letters of these words a short forbidden word would turn up
  // in nearly every grid by chance.
  settings.m_forbidden = {"AT", "TA", "OE"};
  // The fill holds each letter of the forbidden words, so they can be kept out only by choosing
  // cells with care. "BEE" and "COB" hold none of the three words in either direction, or the
  // draft would be refused.
  settings.m_fill = "ATOE";
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    // Replaces the seed set above; the other settings stay the same for each round.
    settings.m_seed = seed;
    const std::string source = Generated(
        "#title \"Made\"\n#puzzle \"F\" 6x6\n#puzzle_words\nBEE\nCOB\n#puzzle_end\n", settings);
    CScratchDir dir;
    ExpectSoundSource(dir, source, {{{"BEE", "COB"}}}, settings.m_forbidden,
                      "seed " + std::to_string(seed));
  }
}

}  // namespace

namespace {

// "X" is a word of one letter, so it may stand in just one cell, even though the fill would
// otherwise draw on the letters of the words. In the second draft "A;B" running down the first
// column would start a row with a semicolon, and "E F" running down the last column would end one
// in a blank. On a 5 x 5 grid such placements are likely enough to turn up over 30 seeds.
TEST(Generator, HandlesPalindromesLettersAndCharactersTheReaderTreatsApart) {
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    // A palindrome reads twice from its two ends: one place all the same.
    const std::string palindromes = Generated(
        "#title \"Made\"\n#puzzle \"P\" 7x7\n#puzzle_words\nLEVEL\nRADAR\nX\nSTATS\n#puzzle_end\n",
        Seeded(seed));
    CScratchDir dir;
    ExpectSoundSource(dir, palindromes, {{{"LEVEL", "RADAR", "X", "STATS"}}}, {},
                      "palindromes, seed " + std::to_string(seed));
    // A row must not start as a comment, end in a blank the reader keeps
    // or be a marker: such grids are made again.
    const std::string awkward =
        Generated("#title \"Made\"\n#puzzle \"A\" 5x5\n#puzzle_words\nA;B\nC;D\nE F\n#puzzle_end\n",
                  Seeded(seed));
    CScratchDir awkwardDir;
    ExpectSoundSource(awkwardDir, awkward, {{{"A;B", "C;D", "E F"}}}, {},
                      "awkward, seed " + std::to_string(seed));
  }
}

}  // namespace
