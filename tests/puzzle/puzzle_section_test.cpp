/*
 * Converts small sources with puzzle sections and holds the outcome to exact messages and exact
 * bytes. Refused sources are checked by the text and line number of their errors; accepted ones by
 * the puzzle blocks cut out of the catalogue record, compared in hex with blocks that a helper
 * builds from letters, size and placements. Larger generated grids check that repeated words are
 * handled alike however the grid is searched. The last tests sit on the limits for rows, row
 * length, placements and puzzles, mostly with one source that just fits and one that is a step too
 * long.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "puzzle/puzzle.h"
#include "support/bytes.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kGrid = "#puzzle \"Farm\"\nCAT\nODE\nWEB\n";

// Record 0 of a converted file: the catalogue.
std::string Catalogue(const CScratchDir& dir) { return RecordOf(dir.Read("source.pdb"), 0); }

// The puzzle blocks start at byte 158 of the catalogue and run to its end. A catalogue shorter
// than that makes substr throw, which fails the test.
std::string Blocks(const CScratchDir& dir) { return Catalogue(dir).substr(158); }

// The hex of one puzzle block. The letters are given raw, but the placements already as hex, eight
// digits each: column, row, length and direction, one byte apiece. Thus "01000206" is a word of 2
// letters that starts at column 1, row 0 and runs west.
std::string Block(const std::string& letters, int width, int height,
                  const std::string& placements) {
  // The count of placements is the hex length divided by 8, written high byte first:
  // "0000030200000304" has 16 digits, so 2 placements, written 0002. The fields before the letters
  // add up to 2 + 20 + 1 + 1 + 2 + 4 = 30 bytes, which is the 001e at the front.
  return "001e" + std::string(40, '0') + Hex(std::string(1, static_cast<char>(width))) +
         Hex(std::string(1, static_cast<char>(height))) +
         Hex(std::string(1, static_cast<char>(placements.size() / 8 >> 8))) +
         Hex(std::string(1, static_cast<char>(placements.size() / 8 & 0xFF))) + "00000000" +
         Hex(letters) + placements;
}

}  // namespace

TEST(PuzzleSection, Errors) {
  const std::string words = std::string(kGrid) + "#puzzle_words\n";
  // An error at the end of the file carries the number of the last line, blank lines and comments
  // counted, and names the line where the puzzle began. Two cases expect a second message: their
  // misspelt end marker is taken for a word or a row, so the section stays open until the file
  // runs out.
  ExpectRefusals({
      {"no name", "#puzzle\n#puzzle_end\n",
       "source.txt:1: error: Error in puzzle title! Format: #puzzle \"puzzle_name\""},
      {"name without quotes", "#puzzle Farm\n#puzzle_end\n",
       "source.txt:1: error: Error in puzzle title! Format: #puzzle \"puzzle_name\""},
      {"name without closing quote", "\n#puzzle \"Farm\n#puzzle_end\n",
       "source.txt:2: error: Error in puzzle title! Format: #puzzle \"puzzle_name\""},
      {"short row", "#puzzle \"x\"\nABCDE\nABCDE\n; c\nABCD\n#puzzle_end\n",
       "source.txt:5: error: Puzzle row length differs from the first row! This row has 4 letters, "
       "the first has 5."},
      {"long row", "#puzzle \"x\"\nABC\nABCD\n#puzzle_end\n",
       "source.txt:3: error: Puzzle row length differs from the first row! This row has 4 letters, "
       "the first has 3."},
      {"words without grid", "#puzzle \"x\"\n#puzzle_words\nA\n#puzzle_end\n",
       "source.txt:2: error: No puzzle words allowed when no puzzle is defined!"},
      {"word not found", words + "CAT\nFOX\n#puzzle_end\n",
       "source.txt:7: error: Word not found :FOX. It is not in the grid in any of the eight "
       "directions."},
      {"second words marker", words + "CAT\n#puzzle_words\n#puzzle_end\n",
       "source.txt:7: error: Word not found :#puzzle_words. It is not in the grid in any of the "
       "eight directions."},
      {"end marker with a trailing space",
       words + "CAT\n#puzzle_end \n",
       "source.txt:7: error: Word not found :#puzzle_end . It is not in the grid in any of the "
       "eight directions. The blank at its end makes it a word: #puzzle_end stands alone on its "
       "line.",
       {"source.txt:7: error: End of file found while looking for \"#puzzle_end\" directive! The "
        "puzzle \"Farm\" began at line 1."}},
      {"end marker in another case",
       std::string(kGrid) + "#PUZZLE_END\n",
       "source.txt:5: error: Puzzle row length differs from the first row! This row has 11 "
       "letters, the first has 3. Did you mean #puzzle_end?",
       {"source.txt:5: error: End of file found while looking for \"#puzzle_end\" directive! The "
        "puzzle \"Farm\" began at line 1."}},
      {"end of file among the rows", std::string(kGrid) + "\n; c\n",
       "source.txt:6: error: End of file found while looking for \"#puzzle_end\" directive! The "
       "puzzle \"Farm\" began at line 1."},
      {"end of file after the words marker", words,
       "source.txt:5: error: End of file found while looking for \"#puzzle_end\" directive! The "
       "puzzle \"Farm\" began at line 1."},
      {"end of file among the words", "\n" + words + "CAT\n",
       "source.txt:7: error: End of file found while looking for \"#puzzle_end\" directive! The "
       "puzzle \"Farm\" began at line 2."},
      {"row over 255 bytes", "#puzzle \"x\"\n" + std::string(256, 'A') + "\n#puzzle_end\n",
       "source.txt:2: error: Puzzle row is longer than 255 characters! This row has 256."},
      {"long row checked before the length",
       "#puzzle \"x\"\nAB\n" + std::string(300, 'A') + "\n#puzzle_end\n",
       "source.txt:3: error: Puzzle row is longer than 255 characters! This row has 300."},
      {"lower-case word in an upper-case grid", words + "cat\n#puzzle_end\n",
       "source.txt:6: error: Word not found :cat. It is not in the grid in any of the eight "
       "directions. The grid holds it in other case letters: CAT."},
      // A terminal must not take the source's escape sequences for its own.
      {"a word with an escape sequence", words + "C\x1B[2JA\x01T\x7F\n#puzzle_end\n",
       "source.txt:6: error: Word not found :C\\x1B[2JA\\x01T\\x7F. It is not in the grid in any "
       "of the eight directions."},
      {"a later error deletes earlier puzzles too",
       std::string(kGrid) + "#puzzle_words\nCAT\n#puzzle_end\nbad\n",
       "source.txt:8: error: Unknown directive. \"bad\" is none of #title, #Info, #puzzle, "
       "#words."},
  });
}

TEST(PuzzleSection, At256RowsTheGridIsRefused) {
  std::string source = "#puzzle \"big\"\n";
  for (int i = 0; i < 255; ++i) source += "AB\n";
  CScratchDir dir;
  EXPECT_EQ(0, Convert(dir, source + "#puzzle_end\n").m_status);
  const CConversion run = Convert(dir, source + "AB\n#puzzle_end\n");
  EXPECT_EQ("source.txt:257: error: Puzzle has more than 255 rows!", run.Last());
}

// 255 is the largest width that fits the block's one byte. QQ reads at many places in this row;
// the one stored is the first in search order, column 0 running east.
TEST(PuzzleSection, RowsOf255BytesAreFine) {
  CScratchDir dir;
  const std::string row(255, 'Q');
  ASSERT_EQ(
      0, Convert(dir, "#puzzle \"wide\"\n" + row + "\n#puzzle_words\nQQ\n#puzzle_end\n").m_status);
  EXPECT_EQ(Block(row, 255, 1, "00000202"), Hex(Blocks(dir)));
}

TEST(PuzzleSection, SectionsAndTheirBlocks) {
  struct Case {
    const char* name;
    std::string source;
    std::string blocks;
  };
  // The placements follow from the grids. In ABCD, two wide, DB starts at column 1, row 1 and runs
  // north: 01 01 02 00. A single letter reads in every direction and gets the first, 0. A line of
  // blanks alone is skipped, yet a blank before a letter is a letter of the row, so " A" is two
  // wide. Between the grid and the end marker #words and #title are plain text, and what follows
  // the closing quote of the name is ignored.
  const Case cases[] = {
      {"empty puzzle", "#puzzle \"\"\n#puzzle_end\n", Block("", 0, 0, "")},
      {"grid without words", "#puzzle \"g\" ignored\nAB\nCD\n#puzzle_end\n",
       Block("ABCD", 2, 2, "")},
      {"directives inside are rows and words",
       "#puzzle \"d\"\n#words\n#title\n#puzzle_words\n#words\n#title\n#puzzle_end\n",
       Block("#words#title", 6, 2,
             "00000602"
             "00010602")},
      {"comments and blank lines inside",
       "#puzzle \"c\"\n; c\nAB\n\n  \nCD\n#puzzle_words\n; c\nDB\n\nA\n#puzzle_end\n",
       Block("ABCD", 2, 2,
             "01010200"
             "00000100")},
      {"leading blanks belong to the row", "#puzzle \"b\"\n A\n B\n#puzzle_end\n",
       Block(" A B", 2, 2, "")},
      {"two puzzles in order",
       "#puzzle \"1\"\nAB\n#puzzle_words\nBA\n#puzzle_end\n#puzzle "
       "\"2\"\nX\nY\n#puzzle_words\nYX\n#puzzle_end\n",
       Block("AB", 2, 1, "01000206") + Block("XY", 1, 2, "00010200")},
      {"high bytes are letters",
       "#puzzle \"h\"\n\xC9T\xC9\n#puzzle_words\nT\xC9\n\xC9\n#puzzle_end\n",
       Block("\xC9T\xC9", 3, 1,
             "01000202"
             "00000100")},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source, "-s");
    ASSERT_EQ(0, run.m_status) << c.name;
    EXPECT_EQ(c.blocks, Hex(Blocks(dir))) << c.name;
  }
}

TEST(PuzzleSection, RepeatedWordIsWarnedAboutAndListedOnce) {
  const std::string source = std::string(kGrid) +
                             "#puzzle_words\nCAT\nCOW\nCAT\n#puzzle_end\n"
                             "#puzzle \"again\"\nCAT\n#puzzle_words\nCAT\n#puzzle_end\n";
  CScratchDir dir;
  const CConversion run = Convert(dir, source);
  EXPECT_EQ(0, run.m_status);
  EXPECT_EQ((std::vector<std::string>{"source.txt:8: warning: Repeating word ignored: CAT",
                                      "Plexary: Completed successfully!"}),
            run.m_shown);
  // COW reads down the first column, so its direction is 4, south; CAT runs east, 2.
  EXPECT_EQ(Block("CATODEWEB", 3, 3,
                  "00000302"
                  "00000304") +
                Block("CAT", 3, 1, "00000302"),
            Hex(Blocks(dir)));
  const CConversion silent = Convert(dir, source, "-s");
  EXPECT_EQ(0, silent.m_status);
  EXPECT_TRUE(silent.m_shown.empty());
}

// However the grid comes to be searched (letter by letter on a small grid,
// by the index of a large one, by the sorted starts of a grid that defeats
// the index), every word listed again is warned about and passed over, and
// the blocks are those of the list without its repeats.
TEST(PuzzleSection, RepeatsAreToldHoweverTheGridIsSearched) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> words;  // each listed once, then again in turns
  };
  // The standard fixes the numbers this generator gives for a seed, and they are reduced with %
  // instead of a library distribution, so the grids are the same on every platform.
  std::mt19937 random(11);
  const auto rowsOf = [&random](int side, const std::string& alphabet) {
    std::vector<std::string> rows(static_cast<std::size_t>(side));
    for (auto& row : rows)
      for (int i = 0; i < side; ++i) row.push_back(alphabet[random() % alphabet.size()]);
    return rows;
  };
  // Words read off the grid from the left column rightwards, so that each
  // is found.
  const auto wordsOf = [](const std::vector<std::string>& rows, std::size_t count) {
    // Rows may begin with the same letters; the set keeps such a word from entering the list
    // twice, which would upset the count of repeats. A row of 15 gives up to 7 words, of lengths
    // 3, 5 and so on to 15, so 20 words take at least three rows.
    std::set<std::string> seen;
    std::vector<std::string> words;
    for (std::size_t r = 0; r < rows.size() && words.size() < count; ++r) {
      for (std::size_t length = 3; length <= rows[r].size() && words.size() < count; length += 2) {
        const std::string word = rows[r].substr(0, length);
        if (seen.insert(word).second) words.push_back(word);
      }
    }
    return words;
  };
  std::vector<std::string> oneB(40, std::string(40, 'A'));
  // Every word built below holds one B, so it can only be found across this cell. There are 17
  // letters to its left, which is why the runs of A stop at 17.
  oneB[29][17] = 'B';
  // Enough different words that searching letter by letter and then the
  // index exhaust what they may cost, and the starts are sorted.
  std::vector<std::string> aroundB;
  for (std::size_t as = 1; as <= 17; ++as) {
    aroundB.push_back(std::string(as, 'A') + "B");
    aroundB.push_back("B" + std::string(as, 'A'));
    // With a single A the half before the B would be empty and the word would be BA again, already
    // listed above; hence the check for 2 or more.
    if (as >= 2) aroundB.push_back(std::string(as / 2, 'A') + "B" + std::string(as - as / 2, 'A'));
  }
  const auto small = rowsOf(15, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const auto large = rowsOf(120, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const Case cases[] = {
      {"a small grid", small, wordsOf(small, 20)},
      {"a large grid", large, wordsOf(large, 400)},
      {"a grid that defeats the index", oneB, aroundB},
  };
  for (const Case& c : cases) {
    std::string grid = "#puzzle \"r\"\n";
    for (const auto& row : c.rows) grid += row + "\n";
    grid += "#puzzle_words\n";
    std::string once = grid;
    for (const auto& word : c.words) once += word + "\n";
    // Every word, then every third word again and the first once more,
    // then all of them again, so that repeats meet each way of searching.
    std::vector<std::string> listed = c.words;
    for (std::size_t i = 0; i < c.words.size(); i += 3) {
      listed.push_back(c.words[i]);
      listed.push_back(c.words[0]);
    }
    listed.insert(listed.end(), c.words.begin(), c.words.end());
    std::string again = grid;
    std::vector<std::string> expected;
    const std::size_t firstWordLine = c.rows.size() + 3;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      again += listed[i] + "\n";
      // Any listing after the first counts as a repeat, a third or fourth one too, and the
      // warnings are expected in the order of the lines.
      if (!seen.insert(listed[i]).second)
        expected.push_back("source.txt:" + std::to_string(firstWordLine + i) +
                           ": warning: Repeating word ignored: " + listed[i]);
    }
    // Each conversion has its own folder, because all of them write source.pdb and the blocks of
    // this one are compared again further down.
    CScratchDir onceDir;
    ASSERT_EQ(0, Convert(onceDir, once + "#puzzle_end\n", "-s").m_status) << c.name;
    CScratchDir againDir;
    const CConversion run = Convert(againDir, again + "#puzzle_end\n");
    ASSERT_EQ(0, run.m_status) << c.name;
    // The grids read some words in several places, which is warned about
    // too.
    std::vector<std::string> repeats;
    for (const auto& shown : run.m_shown)
      if (shown.find("Repeating word") != std::string::npos) repeats.push_back(shown);
    EXPECT_EQ(expected, repeats) << c.name;
    EXPECT_EQ(Hex(Blocks(onceDir)), Hex(Blocks(againDir))) << c.name;
    // Silent, nobody is told of a repeat, and each is passed over all the
    // same.
    CScratchDir silentDir;
    ASSERT_EQ(0, Convert(silentDir, again + "#puzzle_end\n", "-s").m_status) << c.name;
    EXPECT_EQ(Hex(Blocks(onceDir)), Hex(Blocks(silentDir))) << c.name;
  }
}

TEST(PuzzleSection, CatalogueCountsPuzzles) {
  CScratchDir dir;
  // The same puzzle twice, name and all: they are neither merged nor refused, but counted as two.
  ASSERT_EQ(0,
            Convert(dir, std::string(kGrid) + "#puzzle_end\n" + kGrid + "#puzzle_end\n").m_status);
  const std::string file = dir.Read("source.pdb");
  // Puzzles only: one record, the catalogue.
  EXPECT_EQ("0001", Hex(file.substr(76, 2)));
  // 009e is 158, the offset at which Blocks starts cutting; the 0002 after it is the number of
  // puzzles.
  EXPECT_EQ(
      "0100"
      "0000"
      "009e"
      "0002"
      "0000",
      Hex(Catalogue(dir).substr(0, 10)));
}

TEST(PuzzleSection, ThePlacement65536IsRefused) {
  // Different words never share a placement, so 65,536 different words cut
  // from one grid give 65,536 placements.
  constexpr int kSide = 40;
  std::mt19937 random(7);
  std::string alphabet;
  // Leaves 92 printable characters. Without blank, semicolon and hash, no row or word can be read
  // as a blank line, a comment or a marker.
  for (char c = '!'; c <= '~'; ++c)
    if (c != ';' && c != '#') alphabet.push_back(c);
  std::vector<std::string> rows(kSide);
  for (auto& row : rows)
    for (int i = 0; i < kSide; ++i) row.push_back(alphabet[random() % alphabet.size()]);
  std::set<std::string> seen;
  std::string words;
  // Each loop also stops on the count, so the set ends at exactly 65,536 words and the last word
  // listed is the one to be refused.
  for (int direction = 0; direction < 8 && seen.size() < 65536; ++direction) {
    const auto [dc, dr] = std::pair{kDirectionSteps[static_cast<std::size_t>(direction)].m_column,
                                    kDirectionSteps[static_cast<std::size_t>(direction)].m_row};
    for (int column = 0; column < kSide && seen.size() < 65536; ++column) {
      for (int row = 0; row < kSide && seen.size() < 65536; ++row) {
        std::string word;
        // Walks from the start cell to the edge of the grid and takes every prefix of 3 letters or
        // more as a word; a full line of 40 gives 38 of them. Being read off the grid, each word
        // is sure to be found, so no other error can come first.
        for (int c = column, r = row;
             c >= 0 && c < kSide && r >= 0 && r < kSide && seen.size() < 65536; c += dc, r += dr) {
          word.push_back(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
          if (word.size() >= 3 && seen.insert(word).second) words += word + "\n";
        }
      }
    }
  }
  ASSERT_EQ(65536u, seen.size());
  std::string source = "#puzzle \"p\"\n";
  for (const auto& row : rows) source += row + "\n";
  source += "#puzzle_words\n" + words + "#puzzle_end\n";
  CScratchDir dir;
  const CConversion run = Convert(dir, source);
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("source.txt:65578: error: Too many puzzle words!", run.Last());
}

// A puzzle here takes two lines, so 65,535 of them fill 131,070 and the next has its title at
// 131,071. The error names 131,072, the line of its end marker. The catalogue keeps the number of
// puzzles in two bytes, which 65,535 just fills.
TEST(PuzzleSection, ThePuzzle65536IsRefused) {
  std::string source;
  for (int i = 0; i < 65535; ++i) source += "#puzzle \"\"\n#puzzle_end\n";
  CScratchDir dir;
  EXPECT_EQ(0, Convert(dir, source).m_status);
  const CConversion run = Convert(dir, source + "#puzzle \"\"\n#puzzle_end\n");
  EXPECT_EQ("source.txt:131072: error: Too many puzzles!", run.Last());
}
