/*
 * Feeds GenerateSource small drafts written by hand and checks the refusals, warnings and source
 * text that come back. The settings carry a fixed seed, so a grid that fails can be made again
 * from the same draft and seed. A made source is either compared as text, cut into its grid rows
 * with MadeRows, or handed with its expected words to ExpectSoundSource in a scratch directory.
 * What depends on chance, such as directions or packing, is tried over a range of seeds. The tests
 * share constants and small helpers but no changing state, so they can run in any order.
 */
#include "generate/generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generate/generate_support.h"
#include "generate/letter_case.h"
#include "puzzle/puzzle.h"
#include "source/palm_latin.h"
#include "support/puzzle_grid.h"
#include "support/scratch_dir.h"

namespace {

// Several tests depend on details of this draft: the size text 12x10 is searched for and replaced,
// and the first line must be a comment that ends up right below the seed line.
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

// Leaves every setting but the seed at its default, among them the letter case, which the refusals
// below expect to be capitals: "cat" is reported as "CAT".
CGenerateSettings Seeded(std::uint64_t seed) {
  CGenerateSettings settings;
  settings.m_seed = seed;
  return settings;
}

// One draft that must be refused, with the one message it must be refused with.
struct CDraftRefusal {
  const char* m_name;
  // A std::string with its own length, because one draft holds a NUL byte that would end a C
  // string early.
  std::string m_draft;
  std::vector<std::string> m_forbidden;
  // The whole message with its "Error in line N: " prefix, so a wrong line fails a case just as a
  // wrong text does.
  std::string m_error;
};

std::string OnePuzzle(const std::string& shape, const std::string& words) {
  return "#title \"Made\"\n#puzzle \"P\"" + shape + "\n#puzzle_words\n" + words + "#puzzle_end\n";
}

// A std::string rather than a literal, so that it can be appended to the message with +.
const std::string kGiveShape =
    " Give a size (15x12) and directions (easy, medium, hard or headings such as N,NE,E).";

// Some drafts hold two faults, which pins the order of the checks: CAT lies inside CATALOG, but in
// a 5x5 grid the length of CATALOG is reported. Likewise a faulty #Info line after the puzzle is
// reported before words that do not fit their grid.
TEST(Generator, RefusesWhatCannotReadExactlyOnceAndWritesNothing) {
  // Literals such as "A\x1B" "B" are split on purpose: a hex escape takes every hex digit that
  // follows, so an unbroken \x1BB would be read as one escape.
  const std::vector<CDraftRefusal> cases = {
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
      {"inside once in capitals",
       OnePuzzle(" 9x9", "Catalog\ncat\n"),
       {},
       "Error in line 5: The word \"CAT\" lies inside the word \"CATALOG\" of line 4!"},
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
      {"the length before what lies inside",
       OnePuzzle(" 5x5", "CAT\nCATALOG\n"),
       {},
       "Error in line 5: The word \"CATALOG\" is longer than both sides of the grid 5x5!"},
      {"holds a forbidden word",
       OnePuzzle(" 9x9", "OWL\nCLASSIC\n"),
       {"ass"},
       "Error in line 5: The word \"CLASSIC\" holds the forbidden word \"ASS\" (line 1 of "
       "bad.txt)!"},
      {"holds one backwards",
       OnePuzzle(" 9x9", "GOD\n"),
       {"; a comment", "DOG"},
       "Error in line 4: The word \"GOD\" holds the forbidden word \"DOG\" read "
       "backwards (line 2 of bad.txt)!"},
      {"no words", OnePuzzle(" 5x5", ""), {}, "Error in line 2: This puzzle has no words to hide!"},
      {"too many letters, and the size that fits",
       OnePuzzle(" 3x3", "ABC\nDEF\nGHI\nJKL\n"),
       {},
       "Error in line 2: The words of this puzzle do not fit into 3x3; 4x4 fits: give that size "
       "on the #puzzle line, or --size 4x4."},
      {"the words' own letters cannot fill it",
       OnePuzzle("", "AB\n"),
       {},
       "Error in line 2: The letters of this puzzle's words, \"AB\", cannot fill the free cells "
       "of 2x2 without spelling one of them again: give other letters with --fill."},
      {"only a word of one letter to fill with",
       OnePuzzle(" 4x4", "X\n"),
       {},
       "Error in line 2: Nothing is left to fill the free cells with: every letter of this "
       "puzzle's words is a blank or a word of one letter, which would read again: give other "
       "letters with --fill."},
      {"unknown option",
       OnePuzzle(" 5x5 tricky", "CAT\n"),
       {},
       "Error in line 2: Unknown puzzle option \"tricky\"!" + kGiveShape},
      {"two sizes",
       OnePuzzle(" 5x5 6X6", "CAT\n"),
       {},
       "Error in line 2: A second size \"6X6\": give one size a puzzle."},
      {"two sets of directions",
       OnePuzzle(" easy N,S", "CAT\n"),
       {},
       "Error in line 2: A second set of directions \"N,S\": give them in one word, such as "
       "N,NE,E."},
      {"side too large",
       OnePuzzle(" 300x300", "CAT\n"),
       {},
       "Error in line 2: Incorrect size \"300x300\": each side is at most 255."},
      {"side too small",
       OnePuzzle(" 0x5", "CAT\n"),
       {},
       "Error in line 2: Incorrect size \"0x5\": each side is at least 1."},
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
       OnePuzzle("", "CAF\xC3\x89\n\xC3\x89\n"),
       {},
       "Error in line 5: The word \"\xC3\x89\" lies inside the word \"CAF\xC3\x89\" of line 4!"},
      {"a control byte shown",
       OnePuzzle(" 9x9",
                 "A\x1B"
                 "B\nXA\x1B"
                 "BX\n"),
       {},
       "Error in line 4: The word \"A\\x1BB\" lies inside the word \"XA\\x1BBX\" of line 5!"},
      // The draft is checked as plexary checks the source made from it, with
      // plexary's messages, at the draft's own lines.
      {"a misspelt directive",
       "#title \"Made\"\n#puzle \"One\"\n#puzzle_words\nCAT\n#puzzle_end\n",
       {},
       "Error in line 2: Unknown directive. \"#puzle\" is none of #title, #Info, #puzzle, "
       "#words. Did you mean #puzzle?"},
      {"a misspelt marker makes the words rows",
       "#title \"Made\"\n; the farm\n#puzzle \"One\" 8x8\n#puzzle_word\nHORSE\nSHEEP\n"
       "#puzzle_end\n",
       {},
       "Error in line 5: Puzzle row length differs from the first row! This row has 5 letters, "
       "the first has 12."},
      {"a title without quotes",
       "#title Made\n#puzzle \"P\"\n#puzzle_words\nCAT\n#puzzle_end\n",
       {},
       "Error in line 1: Incorrect title!\n Format: #title \"title\""},
      {"an info text without its closing quote",
       "#Info \"Animals\n#puzzle \"P\"\n#puzzle_words\nCAT\n#puzzle_end\n",
       {},
       "Error in line 1: Incorrect Info!\n Format: #Info \"Info\""},
      {"a word of a drawn puzzle not in its grid",
       "#puzzle \"Drawn\"\nCAT\nODE\nWEB\n#puzzle_words\nFOX\n#puzzle_end\n",
       {},
       "Error in line 6: Word not found :FOX. It is not in the grid in any of the eight "
       "directions."},
      {"a word list line without a word",
       OnePuzzle("", "CAT\n") + "#words\ndog\ta pet\n \tonly a hint\n",
       {},
       "Error in line 8: Word is empty after clean-up!"},
      {"a line too long",
       OnePuzzle("", "CAT\n" + std::string(512, 'E') + "\n"),
       {},
       "Error in line 5: Line is longer than 511 characters!"},
      {"a fault of the draft before one of a puzzle",
       OnePuzzle(" 3x3", "ABC\nDEF\nGHI\nJKL\n") + "#Info Animals\n",
       {},
       "Error in line 9: Incorrect Info!\n Format: #Info \"Info\""},
  };
  // Each case starts from fresh settings and a fresh source, so no forbidden word or text is
  // carried over from the case before.
  for (const CDraftRefusal& c : cases) {
    CGenerateSettings settings = Seeded(1);
    settings.m_forbidden = Forbidding(c.m_forbidden);
    settings.m_forbiddenFile = "bad.txt";
    // Filled beforehand so that the check for an empty source below proves that a refusal clears
    // it. Starting from an empty string, that check would pass even if the generator never touched
    // it.
    std::string source = "untouched";
    const CGenerated generated = GenerateSource(c.m_draft, settings, source);
    // An ASSERT, since the next lines read through m_fault, which must hold a value.
    ASSERT_TRUE(generated.m_fault) << c.m_name;
    EXPECT_EQ(c.m_error, "Error in line " + std::to_string(generated.m_fault->m_line) + ": " +
                             generated.m_fault->m_text)
        << c.m_name;
    EXPECT_EQ("", source) << c.m_name;
  }
}

// A warning must not stop the making: each draft here has to come back without a fault and with
// exactly the warnings listed.
TEST(Generator, WarnsAsPlexaryWouldAndGoesOn) {
  struct Case {
    const char* m_name;
    std::string m_draft;
    CLetterCase m_case;
    // Each warning as "line: text", in the order they are raised.
    std::vector<std::string> m_warnings;
  };
  // The first three cases differ in how repeats are judged: in capitals, "cat" and "Cat" are the
  // same word and the second is ignored. With the case kept, CAT and Cat are two words, and the
  // warning is about the mixed case instead, given at the #puzzle line.
  const Case cases[] = {
      {"a word listed twice",
       OnePuzzle(" 9x9", "CAT\nDOG\nCAT\n"),
       CLetterCase::kUpper,
       {"6: Repeating word ignored: CAT"}},
      {"the same word in capitals",
       OnePuzzle(" 9x9", "cat\nDOG\nCat\n"),
       CLetterCase::kUpper,
       {"6: Repeating word ignored: CAT"}},
      {"but not when the case is kept",
       OnePuzzle(" 9x9", "CAT\nDOG\nCat\n"),
       CLetterCase::kKeep,
       {"2: The words of this puzzle mix capitals and small letters, and with --case keep so "
        "does the grid, which gives the words away: give --case upper or lower."}},
      {"a drawn puzzle's repeat",
       "#puzzle \"Drawn\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCAT\n#puzzle_end\n",
       CLetterCase::kUpper,
       {"7: Repeating word ignored: CAT"}},
      {"an empty drawn puzzle",
       "#puzzle \"Drawn\"\nCAT\nODE\nWEB\n#puzzle_end\n",
       CLetterCase::kUpper,
       {"5: Puzzle \"Drawn\" has no words."}},
  };
  for (const Case& c : cases) {
    CGenerateSettings settings = Seeded(2);
    settings.m_case = c.m_case;
    std::string source;
    const CGenerated generated = GenerateSource(c.m_draft, settings, source);
    EXPECT_FALSE(generated.m_fault) << c.m_name;
    // The whole list is compared, so an extra warning or another order fails as well as one left
    // out.
    std::vector<std::string> warnings;
    for (const CLineError& warning : generated.m_warnings)
      warnings.push_back(std::to_string(warning.m_line) + ": " + warning.m_text);
    EXPECT_EQ(c.m_warnings, warnings) << c.m_name;
  }
}

// A word is written on a line of its own, so one that turns into #puzzle_end would close the word
// list early. The check has to look at the word after the change of case, not as the draft has it.
TEST(Generator, TheWordOfAMarkerIsRefusedInTheCaseThatMakesItOne) {
  CGenerateSettings settings = Seeded(1);
  settings.m_case = CLetterCase::kLower;
  std::string source;
  // #PUZZLE_END has 11 characters and would not fit into 9x9 either, so this also expects the
  // marker to be reported ahead of the length.
  const CGenerated generated =
      GenerateSource(OnePuzzle(" 9x9", "CAT\n#PUZZLE_END\n"), settings, source);
  ASSERT_TRUE(generated.m_fault);
  EXPECT_EQ(
      "The word \"#PUZZLE_END\" becomes the line #puzzle_end in this case, which ends a puzzle's "
      "words: give --case keep or another word.",
      generated.m_fault->m_text);
  settings.m_case = CLetterCase::kUpper;
  // In capitals the word is not the marker, and 12x12 has room for its 11 characters, so nothing
  // is left to refuse.
  EXPECT_FALSE(GenerateSource(OnePuzzle(" 12x12", "CAT\n#PUZZLE_END\n"), settings, source).m_fault);
}

// The seed line is what lets a reader make the same source again, so it has to give the seed, and
// the options too when there are any.
TEST(Generator, SameSeedSameBytesAndTheSeedIsWrittenAtTheTop) {
  const std::string first = Generated(kFarm, Seeded(42));
  EXPECT_EQ(first, Generated(kFarm, Seeded(42)));
  EXPECT_TRUE(first.starts_with("; plexary-generate --seed 42\n"));
  // Guards against a seed that is written at the top but has no influence on the grid.
  EXPECT_NE(MadeRows(first, 0), MadeRows(Generated(kFarm, Seeded(43)), 0));

  CGenerateSettings shaped = Seeded(7);
  // The options are repeated as the text given here, after the seed. Without any, the line ends at
  // the seed, as the check on the first source shows.
  shaped.m_optionsText = "--directions easy --fill XYZ";
  EXPECT_EQ("; plexary-generate --seed 7 --directions easy --fill XYZ", SeedComment(shaped));
}

// The first puzzles differ in size and word, yet the second grid must come out the same. This
// would break if all puzzles drew from one running random stream, since the first would then use
// up a different number of draws.
TEST(Generator, EachPuzzleDependsOnItsPlaceAndTheSeedOnly) {
  const std::string night = "#puzzle \"Night\" 8x8\n#puzzle_words\nOWL\nBAT\nMOTH\n#puzzle_end\n";
  const std::string one = Generated("#puzzle \"A\" 6x6\n#puzzle_words\nEMU\n#puzzle_end\n" + night);
  const std::string other =
      Generated("#puzzle \"A\" 7x7\n#puzzle_words\nYAK\n#puzzle_end\n" + night);
  EXPECT_EQ(MadeRows(one, 1), MadeRows(other, 1));
}

// The draft gathers what a rewrite could easily disturb: a byte order mark, CRLF line ends, a line
// of blanks, text after a drawn puzzle's name, directives inside the word list and text after a
// 0x1A byte.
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
  // The seed line goes behind the byte order mark, which must stay the first bytes of the file,
  // and takes the draft's CRLF. Seed 0 is the default.
  ASSERT_TRUE(source.starts_with("\xEF\xBB\xBF; plexary-generate --seed 0\r\n"));
  // The mark is cut off before the made lines are taken out and put back afterwards, so that the
  // seed line is the first line WithoutMadeLines sees. The 1 is the index of the first made
  // puzzle, as puzzle 0 came with its rows. What remains must equal the draft byte for byte.
  EXPECT_EQ("\xEF\xBB\xBF" + WithoutMadeLines(source.substr(3), 1), draft.substr(3 - 3));
  const std::vector<std::string> rows = MadeRows(source, 1);
  // Stops here on a wrong count, because rows[0] is read below.
  ASSERT_EQ(5u, rows.size());
  // The rows go directly under the #puzzle line, ahead of the draft's comment, and the blank at
  // the end of that line stays. Both checks together pin the place.
  EXPECT_EQ(std::string::npos, source.find("Made\" 6x5 \r\n; words"));
  EXPECT_NE(std::string::npos, source.find("#puzzle \"Made\" 6x5 \r\n" + rows[0] + "\r\n"));
  CScratchDir dir;
  ExpectSoundSource(dir, source, {{{"CAT"}}, {{"EMU", "YAK"}}}, {}, "kept bytes");
}

// Covers three drafts: one in UTF-8, one in 8-bit letters, and one in plain ASCII whose fill
// brings in letters above 0x7F.
TEST(Generator, WritesLettersInTheDraftsEncoding) {
  const std::string utf8 = Generated(
      "#title \"Made\"\n#puzzle \"F\" "
      "7x7\n#puzzle_words\nCAF\xC3\x89\n\xC3\x89T\xC3\x89\n#puzzle_end\n");
  for (std::string row : MadeRows(utf8, 0)) {
    ASSERT_TRUE(IsMultiByteUtf8(row) || row.find_first_of("\x80\xFF") == std::string::npos) << row;
    // The row is converted in place, which is why the loop takes a copy. Only afterwards does its
    // size count letters: an accented one takes two bytes in UTF-8, so a row of 7 letters can have
    // more than 7 bytes.
    ConvertUtf8ToPalmLatin(row);
    EXPECT_EQ(7u, row.size());
  }
  CScratchDir dir;
  ExpectSoundSource(dir, utf8, {{{"CAF\xC9", "\xC9T\xC9"}}}, {}, "UTF-8");

  const std::string latin = Generated(
      "#title \"Made\"\n; caf\xE9\n#puzzle \"F\" "
      "7x7\n#puzzle_words\nCAF\xC9\n\xC9T\xC9\n#puzzle_end\n");
  // In an 8-bit source each letter is one byte, so the size is the width without converting.
  for (const std::string& row : MadeRows(latin, 0)) EXPECT_EQ(7u, row.size()) << row;
  CScratchDir latinDir;
  ExpectSoundSource(latinDir, latin, {{{"CAF\xC9", "\xC9T\xC9"}}}, {}, "8-bit");

  // An ASCII draft reads the same in either encoding; letters above 0x7F
  // go in as UTF-8.
  CGenerateSettings accented = Seeded(3);
  // The fill is given in Palm Latin, one byte a letter, whatever the encoding of the draft.
  accented.m_fill = "\xC9\xC8";
  const std::string ascii = Generated(
      "#title \"Made\"\n#puzzle \"F\" 6x6\n#puzzle_words\nCAT\nOWL\n#puzzle_end\n", accented);
  // CAT and OWL cover at most 6 of the 36 cells, so the accented fill must show in the rows and
  // turn the ASCII draft into a UTF-8 source.
  EXPECT_TRUE(IsMultiByteUtf8(ascii));
  CScratchDir asciiDir;
  ExpectSoundSource(asciiDir, ascii, {{{"CAT", "OWL"}}}, {}, "ASCII draft");
}

// The directions in which the words of `rows` read, found by the search
// of the converter; the words read once and are no palindromes.
std::vector<int> DirectionsOf(const std::vector<std::string>& rows,
                              const std::vector<std::string>& words) {
  // A palindrome would read in two opposite directions from its two ends, and the one found would
  // say nothing about how it was placed.
  const CPuzzle grid = Grid(rows);
  std::vector<int> directions;
  for (const std::string& word : words) {
    const auto location = grid.LocateWord(word);
    // A word that is not found gives -1, which is in no expected set, so it fails the test instead
    // of being passed over.
    directions.push_back(location ? location->m_direction : -1);
  }
  return directions;
}

// Collects the directions seen over many grids and compares them as a set, which catches a heading
// that is never used as well as one that was not asked for.
TEST(Generator, PutsWordsInEveryDirectionAskedAndNoOther) {
  const std::vector<std::string> words = {"HORSE", "SHEEP", "GOAT", "DUCK", "COW"};
  struct Case {
    // A null pointer leaves the directions of the settings unset, so that the puzzle's own line is
    // tried alone.
    const char* m_option;  // --directions, or none
    // Put directly behind the size, hence the leading blank.
    const char* m_line;    // on the puzzle's line, which wins
    // Headings count clockwise from north as 0: E is 2, S is 4, SW is 5 and NW is 7, so easy means
    // east and south.
    std::set<int> m_expected;
  };
  const Case cases[] = {
      {"easy", "", {2, 4}},
      {"Medium", "", {1, 2, 3, 4}},
      {"hard", "", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"e,S,sw", "", {2, 4, 5}},
      {"easy", " NW,sw", {5, 7}},
      {nullptr, " MEDIUM", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // 30 seeds of 5 words give 150 placements. If the eight headings were drawn evenly, one given
    // heading would stay unseen with a chance of (7/8)^150, about 2 in a billion.
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
      CGenerateSettings settings = Seeded(seed);
      if (c.m_option) settings.m_directions = ParseDirections(c.m_option);
      std::string draft = kFarm;
      // The 5 is the length of "12x10"; the size is put back with the directions of the case
      // behind it.
      draft.replace(draft.find("12x10"), 5, std::string("12x10") + c.m_line);
      for (const int d : DirectionsOf(MadeRows(Generated(draft, settings), 0), words))
        seen.insert(d);
    }
    EXPECT_EQ(c.m_expected, seen) << (c.m_option ? c.m_option : "") << c.m_line;
  }
}

// The words hold accented letters besides ASCII, so a change of case that knew only A to Z would
// fail here.
TEST(Generator, WritesGridAndWordsInTheCaseAsked) {
  const std::string draft =
      "#title \"Made\"\n#puzzle \"Mixed\" 9x9\n#puzzle_words\nse\xF1or\nSTRA\xDF"
      "E\nCaf\xE9\n"
      "#puzzle_end\n";
  struct Case {
    CLetterCase m_case;
    std::vector<std::string> m_words;
  };
  // The sharp s, 0xDF, stays as it is in all three cases, having no capital in this encoding. The
  // literals are split behind it because the E or e that follows is a hex digit and would join the
  // escape.
  const Case cases[] = {
      {CLetterCase::kUpper,
       {"SE\xD1OR",
        "STRA\xDF"
        "E",
        "CAF\xC9"}},
      {CLetterCase::kLower,
       {"se\xF1or",
        "stra\xDF"
        "e",
        "caf\xE9"}},
      {CLetterCase::kKeep,
       {"se\xF1or",
        "STRA\xDF"
        "E",
        "Caf\xE9"}},
  };
  for (const Case& c : cases) {
    CGenerateSettings settings = Seeded(4);
    settings.m_case = c.m_case;
    const std::string source = Generated(draft, settings);
    // Searched with a line end on both sides, so that a longer line holding the word does not
    // count.
    for (const std::string& word : c.m_words)
      EXPECT_NE(std::string::npos, source.find("\n" + word + "\n")) << word;
    CScratchDir dir;
    ExpectSoundSource(dir, source, {{c.m_words}}, {}, "case");
    // With the case kept, the grid may mix capitals and small letters, so there is no one case to
    // hold its rows to.
    if (c.m_case == CLetterCase::kKeep) continue;
    for (const std::string& row : MadeRows(source, 0)) EXPECT_EQ(InCase(row, c.m_case), row) << row;
  }
}

// The counts run over all cells, but the five words cover at most 25 of the 900, too few to hide
// how the fill was drawn.
TEST(Generator, FillsWithTheWordsOwnLettersAsOftenAsTheyUseThem) {
  // Of the letters of these words, K is one in 25 and W one in 5: a fill
  // that draws each letter alike would give K a fifth of the free cells.
  const std::string draft =
      "#puzzle \"F\" 30x30\n#puzzle_words\nWAXEN\nWAGON\nWOVEN\nWIDEN\nKNAVE\n#puzzle_end\n";
  std::map<char, std::size_t> counts;
  std::size_t cells = 0;
  for (const std::string& row : MadeRows(Generated(draft, Seeded(8)), 0)) {
    for (const char c : row) ++counts[c];
    cells += row.size();
  }
  EXPECT_EQ(std::string::npos, std::string("WAXENGOVIDK").find_first_not_of("WAXENGOVIDK"));
  for (const auto& [letter, count] : counts)
    EXPECT_NE(std::string::npos, std::string("WAXENGOVIDK").find(letter)) << letter;
  // The bound is 75 of 900 cells. K is one of the words' 25 letters, which makes about 36
  // expected, while an even draw from their 11 different letters would give about 82.
  EXPECT_LT(counts['K'], cells / 12);
  // At least 113 cells: W is 4 of the 25 letters, about 144 expected, and N below is 5 of 25,
  // about 180. An even draw would leave both near 82.
  EXPECT_GT(counts['W'], cells / 8);
  EXPECT_GT(counts['N'], cells / 8);
}

TEST(Generator, LeavesNoRowOrColumnOfOneLetter) {
  // Nearly every letter of these words is E: by chance alone whole rows
  // and columns of a 5 x 5 fill would be E.
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    // Five of the seven letters are E, so five cells drawn freely would all be E with a chance of
    // (5/7)^5, nearly one in five. Over 40 seeds such a row or column would be sure to turn up if
    // nothing prevented it.
    const std::vector<std::string> rows = MadeRows(
        Generated("#puzzle \"E\" 5x5\n#puzzle_words\nEEEL\nEEK\n#puzzle_end\n", Seeded(seed)), 0);
    ASSERT_EQ(5u, rows.size());
    for (std::size_t i = 0; i < 5; ++i) {
      std::string column;
      for (const std::string& row : rows) column += row[i];
      // Compares the row with its own first letter repeated five times, so a line of any one
      // letter fails, not just one of E.
      EXPECT_NE(std::string(5, rows[i][0]), rows[i]) << "seed " << seed;
      EXPECT_NE(std::string(5, column[0]), column) << "seed " << seed;
    }
  }
}

// Without a size on the #puzzle line the generator picks the side itself.
TEST(Generator, FindsTheSmallestSquareThatFits) {
  // Ten letters in a row need a side of ten.
  const std::vector<std::string> rows =
      MadeRows(Generated("#puzzle \"Long\"\n#puzzle_words\nABCDEFGHIJ\n#puzzle_end\n"), 0);
  ASSERT_EQ(10u, rows.size());
  EXPECT_EQ(10u, rows[0].size());
  // 5 x 4 letters cannot go into a square smaller than 5 x 5.
  const std::vector<std::string> square = MadeRows(
      Generated("#puzzle \"S\"\n#puzzle_words\nABCDE\nFGHIJ\nKLMNO\nPQRST\n#puzzle_end\n"), 0);
  // The four words have no letter in common and cannot share a cell, so they need 20 cells, and 4
  // x 4 has only 16. A larger square is accepted too, as the words need not be placeable in every
  // 5 x 5 grid tried.
  EXPECT_GE(square.size(), 5u);
  EXPECT_EQ(square.size(), square[0].size());
}

// The width comes before the height: 8X6 gives 6 rows of 8 letters. The level behind it may also
// be written in either case.
TEST(Generator, TakesTheSizeInEitherCaseOfTheCross) {
  const std::vector<std::string> rows =
      MadeRows(Generated("#puzzle \"S\" 8X6 Easy\n#puzzle_words\nCAT\nDOG\n#puzzle_end\n"), 0);
  ASSERT_EQ(6u, rows.size());
  EXPECT_EQ(8u, rows[0].size());
}

// The dense grids take their words from the front of this list, so its order decides which ones
// are packed.
const std::vector<std::string> kAnimals = {
    "BADGER",  "BEAVER",  "CAMEL",  "CHEETAH", "DONKEY",  "EAGLE",  "FALCON", "FERRET", "GIRAFFE",
    "GORILLA", "HAMSTER", "JAGUAR", "KOALA",   "LEOPARD", "LIZARD", "MONKEY", "OTTER",  "PANDA",
    "PARROT",  "PENGUIN", "RABBIT", "SALMON",  "TURTLE",  "WALRUS", "ZEBRA"};

// With so few cells to spare, words have to cross or lie tightly side by side, and a search that
// gave up early would fail here. Five seeds for each count keep one lucky grid from passing the
// test.
TEST(Generator, PacksDenseGridsAPersonWouldMakeByHand) {
  // 20 animals fill 83 % of a 12 x 12 grid with their letters, 22 fill 93 %.
  for (const std::size_t count : {20u, 22u}) {
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
      std::string draft = "#title \"Made\"\n#puzzle \"Dense\" 12x12\n#puzzle_words\n";
      std::vector<std::string> words(kAnimals.begin(), kAnimals.begin() + static_cast<long>(count));
      for (const std::string& word : words) draft += word + "\n";
      draft += "#puzzle_end\n";
      const std::string source = Generated(draft, Seeded(seed));
      CScratchDir dir;
      ExpectSoundSource(dir, source, {{words}}, {}, std::to_string(count) + " animals");
    }
  }
}

// Forbidden words must also not arise where a filled cell meets a letter of a hidden word, such as
// a filled E beside the O of COB.
TEST(Generator, KeepsForbiddenWordsOutOfTheFill) {
  CGenerateSettings settings = Seeded(5);
  // Over these letters a short forbidden word would turn up in nearly
  // every grid by chance; they are written in small letters, the grid in
  // capitals.
  settings.m_forbidden = Forbidding({"at", "oe"});
  // Every letter of both forbidden words and nothing else, so the fill has to keep them apart with
  // no neutral letter to fall back on.
  settings.m_fill = "ATOE";
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    settings.m_seed = seed;
    const std::string source = Generated(
        "#title \"Made\"\n#puzzle \"F\" 6x6\n#puzzle_words\nBEE\nCOB\n#puzzle_end\n", settings);
    CScratchDir dir;
    // Both words are listed backwards as well, since a grid is read in opposite directions, and in
    // capitals, as the grid shows them.
    ExpectSoundSource(dir, source, {{{"BEE", "COB"}}}, {"AT", "TA", "OE", "EO"},
                      "seed " + std::to_string(seed));
  }
}

// Name, size, words and seed are the same, so only the place in the draft can tell the two grids
// apart.
TEST(Generator, GivesEachPuzzleOfADraftItsOwnGrid) {
  const std::string puzzle = "#puzzle \"Same\" 8x8\n#puzzle_words\nOWL\nBAT\nMOTH\n#puzzle_end\n";
  const std::string source = Generated(puzzle + puzzle);
  EXPECT_NE(MadeRows(source, 0), MadeRows(source, 1));
}

// A made source is a valid draft again: its puzzles now have rows and are left alone, and its seed
// line is replaced instead of a second one being put above it.
TEST(Generator, ASourceFedBackKeepsOneSeedComment) {
  const std::string made = Generated(kFarm, Seeded(42));
  const std::string again = Generated(made, Seeded(7));
  EXPECT_TRUE(again.starts_with("; plexary-generate --seed 7\n; farm animals\n")) << again;
  // Everything from the end of the first line on must be the same, the grid included, although the
  // second run has another seed.
  EXPECT_EQ(made.substr(made.find('\n')), again.substr(again.find('\n')));
  // The old seed line must also be recognised behind a byte order mark and with a CRLF end. With
  // default settings seed 3 gives way to seed 0.
  const std::string crlf = Generated("\xEF\xBB\xBF; plexary-generate --seed 3\r\n#words\r\nA\r\n");
  EXPECT_EQ("\xEF\xBB\xBF; plexary-generate --seed 0\r\n#words\r\nA\r\n", crlf);
}

// Read as 8-bit, each accented letter would be two, and the word would take five cells in the grid
// instead of three.
TEST(Generator, JudgesTheDraftsEncodingOnItsWordsAlone) {
  // One Windows-1252 byte in a comment does not make a UTF-8 draft 8-bit:
  // ÉTÉ stays three letters.
  const std::string draft =
      "#title \"Made\"\n; \xE9t\xE9 in Windows-1252\n#puzzle \"F\" 6x6\n#puzzle_words\n"
      "\xC3\x89T\xC3\x89\nOWL\n#puzzle_end\n";
  const std::string source = Generated(draft);
  CScratchDir dir;
  // Expected in Palm Latin, one byte a letter, though the draft spells the word in UTF-8.
  ExpectSoundSource(dir, source, {{{"\xC9T\xC9", "OWL"}}}, {}, "comment byte");
}

}  // namespace

namespace {

// X is a word of one letter, so the fill must not use it: any further X in the grid would be a
// second place where the word reads.
TEST(Generator, HandlesPalindromesLettersAndCharactersTheReaderTreatsApart) {
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    // A palindrome reads twice from its two ends: one place all the same.
    const std::string palindromes = Generated(
        "#title \"Made\"\n#puzzle \"P\" 7x7\n#puzzle_words\nLEVEL\nRADAR\nX\nSTATS\n#puzzle_end\n",
        Seeded(seed));
    CScratchDir dir;
    // 30 seeds, since whether an awkward row comes up depends on where the words and the fill
    // happen to fall.
    ExpectSoundSource(dir, palindromes, {{{"LEVEL", "RADAR", "X", "STATS"}}}, {},
                      "palindromes, seed " + std::to_string(seed));
    // A row must not start as a comment, end in a blank the reader keeps
    // or be a marker: such grids are made again.
    const std::string awkward =
        Generated("#title \"Made\"\n#puzzle \"A\" 5x5\n#puzzle_words\nA;B\nC;D\nE F\n#puzzle_end\n",
                  Seeded(seed));
    CScratchDir awkwardDir;
    // The semicolons and the blank are letters of the words here, so a word placed at the edge of
    // the grid can bring one to the start or end of a row.
    ExpectSoundSource(awkwardDir, awkward, {{{"A;B", "C;D", "E F"}}}, {},
                      "awkward, seed " + std::to_string(seed));
  }
}

}  // namespace
