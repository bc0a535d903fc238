#include "puzzle/word_locator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/nearby_places.h"
#include "puzzle/puzzle.h"
#include "support/puzzle_grid.h"
#include "support/reference_search.h"

namespace {

// What a caller can promise of `word`'s bytes: a line of a source, as the
// section reader's words are, holds no zero byte, and the locator then
// takes a way of its own. Every other word without one is promised so.
CWordLocator::CZeroBytes ZeroBytesOf(const std::string& word, int i) {
  return i % 2 == 0 && word.find('\0') == std::string::npos ? CWordLocator::CZeroBytes::kNone
                                                            : CWordLocator::CZeroBytes::kMaybe;
}

// Both ways a caller may ask: only where each word is first read (as a
// silent run, -s, does), or also in how many places, after each search.
// The counts must change no search's answer, nor which way it takes.
constexpr bool kCounted[] = {false, true};

const char* NameOf(bool counted) { return counted ? "searched and counted" : "searched"; }

// Whether the locator keeps a grid's letters as bits: then no word it
// promises to be free of zero bytes needs an index.
bool KeepsBits(int width, int height) { return CLetterBits::Serve(width, height); }

std::string Describe(const std::optional<CWordLocation>& location) {
  if (!location) return "nowhere";
  std::ostringstream text;
  text << "column " << location->m_column << ", row " << location->m_row << ", direction "
       << location->m_direction;
  return text.str();
}

std::string Printable(const std::string& bytes) {
  std::ostringstream text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7F) {
      text << c;
    } else {
      text << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
  }
  return text.str();
}

// Random grids and words: a few letters make repeats, and with them ties
// between starts, the rule rather than the exception.
class CRandomPuzzles {
 public:
  explicit CRandomPuzzles(unsigned seed) : m_random(seed) {}

  int Below(int bound) { return static_cast<int>(m_random() % static_cast<unsigned>(bound)); }

  std::vector<std::string> Rows(int width, int height, const std::string& alphabet) {
    std::vector<std::string> rows(static_cast<std::size_t>(height));
    for (auto& row : rows) {
      for (int i = 0; i < width; ++i)
        row.push_back(alphabet[static_cast<std::size_t>(Below(static_cast<int>(alphabet.size())))]);
    }
    return rows;
  }

  // Half of the words are read off the grid, so that they are there to be
  // found, often more than once; the others are random and may be anywhere
  // or nowhere, a letter the grid lacks included.
  std::string Word(const std::vector<std::string>& rows, const std::string& alphabet) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const int longest = std::max(width, height) + 1;
    const int length = Below(longest + 1);
    std::string word;
    if (Below(2) == 0) {
      const auto& step = kDirectionSteps[static_cast<std::size_t>(Below(8))];
      int column = Below(width);
      int row = Below(height);
      for (int i = 0; i < length && column >= 0 && column < width && row >= 0 && row < height;
           ++i, column += step.m_column, row += step.m_row)
        word.push_back(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
      return word;
    }
    const std::string letters = alphabet + "~";
    for (int i = 0; i < length; ++i)
      word.push_back(letters[static_cast<std::size_t>(Below(static_cast<int>(letters.size())))]);
    return word;
  }

 private:
  std::mt19937 m_random;
};

struct CLocateCase {
  std::string word;
  std::optional<CWordLocation> location;
};

void ExpectLocations(const CPuzzle& puzzle, const std::vector<CLocateCase>& cases) {
  for (const auto& c : cases) {
    const auto found = puzzle.LocateWord(c.word);
    ASSERT_EQ(c.location.has_value(), found.has_value()) << c.word;
    if (found) {
      EXPECT_EQ(c.location->m_column, found->m_column) << c.word;
      EXPECT_EQ(c.location->m_row, found->m_row) << c.word;
      EXPECT_EQ(c.location->m_direction, found->m_direction) << c.word;
    }
  }
}

constexpr std::nullopt_t kNowhere = std::nullopt;

}  // namespace

TEST(WordLocator, FindsWordsInAllDirectionsWithTheFixedTieBreak) {
  const CPuzzle puzzle = Grid({"CAT", "ODE", "WEB"});
  ExpectLocations(puzzle, {
                              {"CAT", CWordLocation{0, 0, 2}},  // ends in the last column
                              {"COW", CWordLocation{0, 0, 4}},  // ends in the last row
                              {"CDB", CWordLocation{0, 0, 3}},  // ends in the corner
                              {"BEW", CWordLocation{2, 2, 6}},
                              {"TAC", CWordLocation{2, 0, 6}},
                              {"WOC", CWordLocation{0, 2, 0}},
                              {"BDC", CWordLocation{2, 2, 7}},
                              {"WDT", CWordLocation{0, 2, 1}},
                              {"TDW", CWordLocation{2, 0, 5}},
                              {"TEB", CWordLocation{2, 0, 4}},
                              // Column 1 comes before column 2, whatever the row.
                              {"E", CWordLocation{1, 2, 0}},
                              {"EE", CWordLocation{1, 2, 1}},
                              {"C", CWordLocation{0, 0, 0}},
                              {"", CWordLocation{0, 0, 0}},
                              {"cat", kNowhere},
                              {"CATS", kNowhere},
                              {"CAB", kNowhere},
                              {"X", kNowhere},
                          });
}

TEST(WordLocator, PalindromeIsFoundFromItsFirstEnd) {
  ExpectLocations(Grid({"ABA"}), {
                                     {"ABA", CWordLocation{0, 0, 2}},
                                     {"AB", CWordLocation{0, 0, 2}},
                                     {"BA", CWordLocation{1, 0, 2}},
                                     {"A", CWordLocation{0, 0, 0}},
                                     {"ABAB", kNowhere},
                                 });
}

TEST(WordLocator, SingleRowAndSingleColumn) {
  ExpectLocations(Grid({"DOGS"}), {
                                      {"DOGS", CWordLocation{0, 0, 2}},
                                      {"SGOD", CWordLocation{3, 0, 6}},
                                      {"GO", CWordLocation{2, 0, 6}},
                                      {"OG", CWordLocation{1, 0, 2}},
                                      {"DO G", kNowhere},
                                  });
  ExpectLocations(Grid({"D", "O", "G"}), {
                                             {"DOG", CWordLocation{0, 0, 4}},
                                             {"GOD", CWordLocation{0, 2, 0}},
                                             {"G", CWordLocation{0, 2, 0}},
                                             {"DOGS", kNowhere},
                                         });
}

TEST(WordLocator, GridWithoutCellsFindsNothing) {
  ExpectLocations(Grid({}), {{"", kNowhere}, {"A", kNowhere}});
}

TEST(WordLocator, HighBytesAreLettersLikeAnyOther) {
  ExpectLocations(Grid({"\xC9T\xC9"}), {
                                           {"\xC9T", CWordLocation{0, 0, 2}},
                                           {"T\xC9", CWordLocation{1, 0, 2}},
                                           {"\xE9", kNowhere},
                                       });
}

TEST(WordLocator, StepStopsAtEveryEdge) {
  const CPuzzle puzzle = Grid({"AB", "CD"});
  struct Case {
    int column, row, direction;
    bool inside;
    int toColumn, toRow;
  };
  const Case cases[] = {
      {0, 1, 0, true, 0, 0},  {0, 0, 0, false, 0, 0}, {0, 1, 1, true, 1, 0},
      {1, 0, 2, false, 0, 0}, {0, 0, 3, true, 1, 1},  {0, 1, 4, false, 0, 0},
      {1, 0, 5, true, 0, 1},  {0, 0, 6, false, 0, 0}, {1, 1, 7, true, 0, 0},
  };
  for (const auto& c : cases) {
    int column = c.column;
    int row = c.row;
    EXPECT_EQ(c.inside, puzzle.Step(column, row, c.direction)) << c.direction;
    if (c.inside) {
      EXPECT_EQ(c.toColumn, column) << c.direction;
      EXPECT_EQ(c.toRow, row) << c.direction;
    }
  }
  EXPECT_EQ('C', puzzle.CellAt(0, 1));
  EXPECT_EQ('B', puzzle.CellAt(1, 0));
}

TEST(WordLocatorIndex, AgreesWithThePlainSearchOnRandomGrids) {
  struct Case {
    int width;
    int height;
    std::string alphabet;
  };
  const Case cases[] = {
      {1, 1, "A"},
      {1, 9, "AB"},
      {9, 1, "AB"},
      {4, 4, "A"},
      {5, 3, "AB"},
      {8, 8, "ABC"},
      {15, 15, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      // Up to 16 x 16 the letters come in by another copy than beyond.
      {16, 16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {16, 3, "ABC"},
      {3, 16, "ABC"},
      {16, 17, "ABCD"},
      {17, 16, "ABCD"},
      {17, 11, "AB"},
      // Up to 30 rows a bordered column takes 32 bytes, beyond it the
      // rows and the border.
      {6, 30, "AB"},
      {6, 31, "AB"},
      {31, 29, "ABCD"},
      {40, 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      // The grid's border is zero bytes, which a grid may hold as letters;
      // high bytes are letters like any other.
      {12, 10, std::string("\0A", 2)},
      {15, 16, std::string("\0A", 2)},
      {20, 6, "\xFF\x01z"},
  };
  CRandomPuzzles random(20240611);
  int indexedPairs = 0;
  int indexedTriples = 0;
  for (const Case& c : cases) {
    for (int trial = 0; trial < 8; ++trial) {
      const auto rows = random.Rows(c.width, c.height, c.alphabet);
      const CPuzzle puzzle = Grid(rows);
      const bool counted = kCounted[trial % 4 / 2];
      CWordLocator locator(puzzle);
      // The bits searched with AVX2, where the processor has it, and
      // without, in the last four trials.
      const bool narrow = trial >= 4;
      if (narrow) locator.KeepToNarrowVectors();
      // Every other grid is indexed at its first word of 3 letters or
      // more, as a caller that expects many words asks.
      const bool atOnce = trial % 2 == 1;
      if (atOnce) locator.IndexAtFirstSearch();
      // Enough words that the larger grids come to be indexed halfway, so
      // that both ways of finding a word are held to the plain search.
      for (int i = 0; i < 600; ++i) {
        const std::string word = random.Word(rows, c.alphabet);
        const auto expected = ScanForWord(puzzle, word);
        const CWordLocator::CZeroBytes zeroBytes = ZeroBytesOf(word, i);
        const auto found = locator.Locate(word, zeroBytes);
        ASSERT_EQ(Describe(expected), Describe(found))
            << "word \"" << Printable(word) << "\" in the " << c.width << " x " << c.height
            << " grid of \"" << Printable(c.alphabet) << "\", trial " << trial << ", "
            << NameOf(counted) << (narrow ? ", narrow vectors" : "");
        // The bits serve such a word without an index, and the sorted
        // starts, once counts have cost what sorting does, every word.
        const bool servedByBits = KeepsBits(c.width, c.height) && word.size() >= 2 &&
                                  zeroBytes == CWordLocator::CZeroBytes::kNone;
        if (atOnce && word.size() >= 3 && !servedByBits) {
          ASSERT_TRUE(locator.HasSequenceIndex(3) || (counted && locator.HasSortedStarts()))
              << "after \"" << Printable(word) << "\"";
        }
        // A count between two searches spends work of its own, which must
        // not lead the next search to another answer.
        if (counted && found) {
          ASSERT_GE(locator.CountPlaces(word, *found, zeroBytes), 1u) << Printable(word);
        }
      }
      indexedPairs += locator.HasSequenceIndex(2);
      indexedTriples += locator.HasSequenceIndex(3);
    }
  }
  EXPECT_GT(indexedPairs, 0);
  EXPECT_GT(indexedTriples, 0);
}

// The index pays for itself once about four words per letter of the grid
// are searched; a small grid is not worth the question.
TEST(WordLocatorIndex, AsksForWordsAheadOnlyWhereTheAnswerMatters) {
  CRandomPuzzles random(20261222);
  struct Case {
    int width;
    int height;
    std::string alphabet;
    std::size_t worth;
  };
  const Case cases[] = {
      {15, 15, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
      {63, 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
      {64, 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4 * 26},
      {255, 255, "AB", 4 * 2},
  };
  for (const Case& c : cases) {
    const CWordLocator locator(Grid(random.Rows(c.width, c.height, c.alphabet)));
    EXPECT_EQ(c.worth, locator.WordsWorthAnIndex()) << c.width << " x " << c.height;
  }

  // Asked to, the locator builds the index of 3 letters at the first word
  // that needs it, and leaves that of 2 to the scans; the next grid is
  // back to the scans.
  const auto rows = random.Rows(64, 64, "ABCD");
  const CPuzzle puzzle = Grid(rows);
  CWordLocator locator(puzzle);
  locator.IndexAtFirstSearch();
  const std::string pair = rows[0].substr(0, 2);
  EXPECT_EQ(Describe(ScanForWord(puzzle, pair)), Describe(locator.Locate(pair)));
  EXPECT_FALSE(locator.HasSequenceIndex(2));
  EXPECT_FALSE(locator.HasSequenceIndex(3));
  const std::string triple = rows[1].substr(0, 3);
  EXPECT_EQ(Describe(ScanForWord(puzzle, triple)), Describe(locator.Locate(triple)));
  EXPECT_TRUE(locator.HasSequenceIndex(3));
  locator.Index(puzzle);
  EXPECT_EQ(Describe(ScanForWord(puzzle, triple)), Describe(locator.Locate(triple)));
  EXPECT_FALSE(locator.HasSequenceIndex(3));
}

TEST(WordLocatorIndex, TiesGoToTheFirstStartInSearchOrder) {
  // A grid of one letter: every start that fits is a match.
  const CPuzzle same = Grid({"AAAA", "AAAA", "AAAA"});
  // ABAB... with its mirror below: "AB" starts everywhere an A is.
  const CPuzzle mirrored = Grid({"ABAB", "BABA"});
  struct Case {
    const CPuzzle* puzzle;
    std::string word;
    CWordLocation location;
  };
  const Case cases[] = {
      {&same, "A", {0, 0, 0}},       {&same, "AA", {0, 0, 2}},  // up and up-right leave the grid
      {&same, "AAA", {0, 0, 2}},     {&same, "AAAA", {0, 0, 2}},
      {&mirrored, "AB", {0, 0, 2}},  // before down-right and down
      {&mirrored, "BA", {0, 1, 0}},  // column 0 first, whatever the row
      {&mirrored, "ABA", {0, 0, 2}}, {&mirrored, "BAB", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    for (const bool counted : kCounted) {
      CWordLocator locator(*c.puzzle);
      // Searched many times over, so that the later searches are answered
      // by the index; every other time as a line of a source.
      for (int i = 0; i < 64; ++i) {
        const CWordLocator::CZeroBytes zeroBytes = ZeroBytesOf(c.word, i);
        const auto found = locator.Locate(c.word, zeroBytes);
        ASSERT_EQ(Describe(c.location), Describe(found))
            << c.word << ", search " << i << ", " << NameOf(counted);
        if (counted) locator.CountPlaces(c.word, *found, zeroBytes);
      }
    }
    EXPECT_EQ(Describe(c.location), Describe(ScanForWord(*c.puzzle, c.word))) << c.word;
  }
}

TEST(WordLocatorIndex, FollowsTheGridThePuzzleHoldsNow) {
  CPuzzle puzzle = Grid({"CAT", "ODE", "WEB"});
  EXPECT_EQ("column 0, row 0, direction 2", Describe(puzzle.LocateWord("CAT")));

  // Another shape.
  CPuzzle wider = Grid({"XXCAT"});
  puzzle.m_grid = wider.m_grid;
  puzzle.m_width = 5;
  puzzle.m_height = 1;
  EXPECT_EQ("column 2, row 0, direction 2", Describe(puzzle.LocateWord("CAT")));
  EXPECT_EQ("nowhere", Describe(puzzle.LocateWord("COW")));

  // The same shape in other storage.
  CPuzzle moved = Grid({"TACXX"});
  puzzle.m_grid = std::move(moved.m_grid);
  EXPECT_EQ("column 2, row 0, direction 6", Describe(puzzle.LocateWord("CAT")));

  // A copy searches its own grid, and leaves the original's index alone.
  CPuzzle copy = puzzle;
  copy.m_grid[0] = 'C';
  copy.m_grid[1] = 'A';
  copy.m_grid[2] = 'T';
  EXPECT_EQ("column 0, row 0, direction 2", Describe(copy.LocateWord("CAT")));
  EXPECT_EQ("column 2, row 0, direction 6", Describe(puzzle.LocateWord("CAT")));

  // An index of the caller's serves whichever puzzle it is handed with,
  // built anew for each other grid.
  CWordLocator locator;
  CPuzzle other = Grid({"XXXXX", "XXXXX", "XCATX"});
  EXPECT_EQ("column 1, row 2, direction 2", Describe(other.LocateWord("CAT", locator)));
  EXPECT_EQ("nowhere", Describe(other.LocateWord("COW", locator)));
  EXPECT_EQ("column 2, row 0, direction 6", Describe(puzzle.LocateWord("CAT", locator)));
  // Forgotten, even for a grid of the same storage and shape as the one it
  // was last built for, it is built anew rather than trusted.
  locator.Forget();
  puzzle.m_grid[2] = 'X';
  EXPECT_EQ("nowhere", Describe(puzzle.LocateWord("CAT", locator)));
}

// Grids where trying starts cannot succeed quickly: one letter everywhere,
// two letters in a lattice, and long runs that nearly match a word at
// thousands of starts. The sorted starts take over on each of them, and
// must still find exactly what the plain search finds; on a grid with a
// rare letter, words that hold it are searched from its cells before, and
// words of As alone, too long to fit, bring on the sorting.
TEST(WordLocatorIndex, AgreesWithThePlainSearchOnGridsThatDefeatTheIndex) {
  CRandomPuzzles random(20261222);
  const auto repeat = [](char letter, int count) {
    return std::string(static_cast<std::size_t>(count), letter);
  };
  struct Case {
    const char* m_name;
    int m_width;
    int m_height;
    std::function<char(int column, int row)> m_letter;
  };
  const Case cases[] = {
      {"one letter", 37, 23, [](int, int) { return 'A'; }},
      {"a checkerboard", 32, 32, [](int c, int r) { return (c + r) % 2 ? 'B' : 'A'; }},
      {"stripes", 29, 31, [](int c, int) { return c % 3 == 0 ? 'B' : 'A'; }},
      {"one B among As", 40, 40, [](int c, int r) { return c == 17 && r == 29 ? 'B' : 'A'; }},
      {"a column", 1, 70, [](int, int r) { return r == 50 ? 'B' : 'A'; }},
      {"a row", 70, 1, [](int c, int) { return c % 7 == 0 ? 'B' : 'A'; }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(static_cast<std::size_t>(c.m_height));
    for (int r = 0; r < c.m_height; ++r) {
      for (int column = 0; column < c.m_width; ++column)
        rows[static_cast<std::size_t>(r)].push_back(c.m_letter(column, r));
    }
    const CPuzzle puzzle = Grid(rows);
    CWordLocator locator(puzzle);
    const int longest = std::max(c.m_width, c.m_height);
    std::vector<std::string> words;
    for (int length = 1; length <= longest + 2; ++length) {
      words.push_back(repeat('A', length));
      words.push_back(repeat('A', length - 1) + 'B');
      words.push_back('B' + repeat('A', length - 1));
      words.push_back(repeat('A', length / 2) + 'B' + repeat('A', length - length / 2));
    }
    for (int i = 0; i < 200; ++i) words.push_back(random.Word(rows, "AB"));
    for (const std::string& word : words) {
      ASSERT_EQ(Describe(ScanForWord(puzzle, word)), Describe(locator.Locate(word)))
          << "word \"" << word << "\" in " << c.m_name;
    }
    EXPECT_TRUE(locator.HasSortedStarts()) << c.m_name;
  }
}

// The sorted starts follow the grid the locator indexes next, like the
// other indexes.
TEST(WordLocatorIndex, SortedStartsAreForgottenWithTheirGrid) {
  const std::string longWord = std::string(30, 'A') + "B";
  const CPuzzle first = Grid(std::vector<std::string>(30, std::string(30, 'A')));
  std::vector<std::string> rows(30, std::string(30, 'A'));
  rows[3][4] = 'B';
  const CPuzzle second = Grid(rows);
  CWordLocator locator(first);
  for (int i = 0; i < 2000 && !locator.HasSortedStarts(); ++i)
    EXPECT_FALSE(locator.Locate(std::string(20, 'A') + "B" + std::to_string(i % 10)));
  ASSERT_TRUE(locator.HasSortedStarts());
  locator.Index(second);
  EXPECT_FALSE(locator.HasSortedStarts());
  EXPECT_EQ(Describe(ScanForWord(second, "AAAAB")), Describe(locator.Locate("AAAAB")));
}

namespace {

// The places of `word` by trying every start: the cells each start reads,
// a run of cells and the same run backwards being one place.
std::size_t PlacesByThePlainSearch(const CPuzzle& puzzle, const std::string& word) {
  using CCells = std::vector<std::pair<int, int>>;
  std::set<CCells> places;
  for (int column = 0; column < puzzle.m_width; ++column) {
    for (int row = 0; row < puzzle.m_height; ++row) {
      for (int direction = 0; direction < 8; ++direction) {
        CCells cells;
        int c = column;
        int r = row;
        bool inside = true;
        for (std::size_t i = 0; i < word.size() && inside; ++i) {
          if (puzzle.CellAt(c, r) != static_cast<std::uint8_t>(word[i])) break;
          cells.emplace_back(c, r);
          inside = i + 1 == word.size() || puzzle.Step(c, r, direction);
        }
        if (cells.size() != word.size()) continue;
        CCells backwards(cells.rbegin(), cells.rend());
        places.insert(std::min(cells, backwards));
      }
    }
  }
  return places.size();
}

}  // namespace

// The count behind the warning about a word the author may have drawn
// elsewhere, held to the plain search on random grids of few letters,
// where repeats and palindromes are common, by each of the locator's ways.
TEST(WordLocatorIndex, CountsPlacesAsThePlainSearchDoes) {
  struct Case {
    int width;
    int height;
    std::string alphabet;
    int words;
  };
  const Case cases[] = {
      {1, 1, "A", 20},
      {1, 7, "AB", 50},
      {6, 1, "AB", 50},
      {4, 4, "A", 50},
      {5, 3, "AB", 200},
      {8, 8, "ABC", 300},
      {16, 16, "ABC", 300},
      {16, 5, "AB", 200},
      {2, 16, "AB", 100},
      {5, 30, "AB", 200},
      {5, 31, "AB", 200},
      {12, 10, std::string("\0A", 2), 300},
      {16, 15, std::string("\0A", 2), 300},
      // Letters of the handheld's 8-bit set, which compare as bytes too.
      {7, 9,
       "\xE9\xFF\x80"
       "A",
       200},
      // Enough words that the letters come to be indexed, and on two
      // letters that the starts come to be sorted.
      {40, 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 800},
      {30, 30, "AB", 1500},
      // A letter few cells hold: words with it are searched from there.
      {40, 40, std::string(150, 'A') + "B", 400},
  };
  CRandomPuzzles random(20261223);
  int sorted = 0;
  int indexedOnly = 0;
  int ambiguous = 0;
  int palindromes = 0;
  // Places listed from the letter bits, the index of sequences and the
  // sorted starts (or, on the grid of one rare letter, its cells).
  int listed[3] = {};
  for (const Case& c : cases) {
    for (int trial = 0; trial < 4; ++trial) {
      const auto rows = random.Rows(c.width, c.height, c.alphabet);
      const CPuzzle puzzle = Grid(rows);
      // Each word asked of a locator that only searches, one that also
      // counts, in the same order, and one that counts with the narrow
      // vectors alone.
      CWordLocator locators[] = {CWordLocator(puzzle), CWordLocator(puzzle), CWordLocator(puzzle)};
      locators[2].KeepToNarrowVectors();
      const char* const names[] = {NameOf(false), NameOf(true),
                                   "searched and counted, narrow vectors"};
      for (int i = 0; i < c.words; ++i) {
        std::string word = random.Word(rows, c.alphabet);
        if (word.empty()) continue;
        // Every third word mirrored into a palindrome.
        if (i % 3 == 0) word += std::string(word.rbegin() + 1, word.rend());
        const CWordLocator::CZeroBytes zeroBytes = ZeroBytesOf(word, i);
        const auto expectedFirst = ScanForWord(puzzle, word);
        const std::size_t expected = expectedFirst ? PlacesByThePlainSearch(puzzle, word) : 0;
        for (std::size_t l = 0; l < std::size(locators); ++l) {
          CWordLocator& locator = locators[l];
          const auto first = locator.Locate(word, zeroBytes);
          ASSERT_EQ(Describe(expectedFirst), Describe(first))
              << "word \"" << Printable(word) << "\" in the " << c.width << " x " << c.height
              << " grid of \"" << Printable(c.alphabet) << "\", trial " << trial << ", "
              << names[l];
          if (!first || l == 0) continue;
          ASSERT_EQ(expected, locator.CountPlaces(word, *first, zeroBytes))
              << "word \"" << Printable(word) << "\" in the " << c.width << " x " << c.height
              << " grid of \"" << Printable(c.alphabet) << "\", trial " << trial << ", "
              << names[l];
          // The places a message lists, where the locator knows them: as
          // the plain scan lists them.
          std::vector<CWordLocation> places;
          // Where the sorted starts hold thousands (a palindrome two a
          // place), the locator lists none.
          if (expected > 1 && locator.PlacesAfter(word, *first, 3, places) &&
              !(places.empty() && locator.HasSortedStarts() && expected * 2 > 4096)) {
            CNearbyPlaces scan;
            scan.Start(puzzle, std::numeric_limits<std::size_t>::max());
            ASSERT_EQ(scan.OtherPlaces(word, *first, 3), places)
                << "word \"" << Printable(word) << "\" in the " << c.width << " x " << c.height
                << " grid of \"" << Printable(c.alphabet) << "\", trial " << trial << ", "
                << names[l];
            ++listed[locator.HasSortedStarts()                                         ? 2
                     : locator.HasSequenceIndex(std::min<std::size_t>(word.size(), 3)) ? 1
                                                                                       : 0];
          }
        }
        ambiguous += expected > 1;
        palindromes += std::equal(word.begin(), word.end(), word.rbegin()) && word.size() > 1;
      }
      for (const CWordLocator& locator : locators) {
        sorted += locator.HasSortedStarts();
        indexedOnly += !locator.HasSortedStarts() &&
                       (locator.HasSequenceIndex(2) || locator.HasSequenceIndex(3));
      }
    }
  }
  EXPECT_GT(sorted, 0);
  EXPECT_GT(indexedOnly, 0);
  EXPECT_GT(ambiguous, 100);
  EXPECT_GT(palindromes, 100);
  EXPECT_GT(listed[0], 100);
  EXPECT_GT(listed[1], 100);
  EXPECT_GT(listed[2], 10);
}

TEST(WordLocatorIndex, CountsPlacesOfChosenWords) {
  struct Case {
    std::vector<std::string> rows;
    std::string word;
    std::size_t places;
  };
  const Case cases[] = {
      {{"FERN", "XXXX", "NREF"}, "FERN", 2},  // forwards and, elsewhere, backwards
      {{"FERNX", "XXXXX", "XFERN"}, "FERN", 2},
      {{"ABA", "XXX", "XXX"}, "ABA", 1},  // one place, read from either end
      {{"ABA", "BXX", "AXX"}, "ABA", 2},
      {{"AA", "AA"}, "A", 4},  // a letter is one place per cell
      {{"AA", "AA"}, "AA", 6},
      {{"CAT"}, "CAT", 1},
  };
  for (const Case& c : cases) {
    const CPuzzle puzzle = Grid(c.rows);
    CWordLocator locator(puzzle);
    const auto first = locator.Locate(c.word);
    ASSERT_TRUE(first.has_value()) << c.word;
    EXPECT_EQ(c.places, locator.CountPlaces(c.word, *first)) << c.word << " in " << c.rows[0];
    EXPECT_EQ(c.places, PlacesByThePlainSearch(puzzle, c.word)) << c.word << " in " << c.rows[0];
  }
}

// A large grid of one letter but for a few cells defeats the scans and the
// index alike, but not a search from those few cells: every word that
// holds such a letter is found from them, first place and count, without
// sorting the grid's starts, wherever the letter lies, the edges included.
TEST(WordLocatorIndex, SearchesFromARareLetterWithoutSorting) {
  struct Case {
    const char* m_name;
    int m_width;
    int m_height;
    std::vector<std::pair<int, int>> m_bs;
  };
  const Case cases[] = {
      {"one B inside", 60, 60, {{37, 21}}},
      {"one B in a corner", 60, 40, {{0, 0}}},
      {"B at the edges", 40, 70, {{39, 69}, {0, 35}, {20, 0}, {39, 10}}},
      {"sixteen Bs",
       64,
       64,
       {{1, 1},
        {2, 2},
        {3, 3},
        {4, 4},
        {60, 1},
        {60, 2},
        {60, 3},
        {60, 4},
        {10, 50},
        {11, 50},
        {12, 50},
        {13, 50},
        {30, 63},
        {31, 62},
        {32, 61},
        {33, 60}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(static_cast<std::size_t>(c.m_height),
                                  std::string(static_cast<std::size_t>(c.m_width), 'A'));
    for (const auto& [column, row] : c.m_bs)
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 'B';
    const CPuzzle puzzle = Grid(rows);
    for (const bool counted : kCounted) {
      CWordLocator locator(puzzle);
      const int longest = std::max(c.m_width, c.m_height);
      // Every length up to 8, then every seventh, and those at the side.
      for (int length = 1; length <= longest + 1;
           length = length < 8 || length >= longest - 1 ? length + 1
                                                        : std::min(length + 7, longest - 1)) {
        const auto as = [](int count) { return std::string(static_cast<std::size_t>(count), 'A'); };
        for (const std::string& word :
             {as(length) + 'B', 'B' + as(length), as(length / 2) + 'B' + as(length - length / 2),
              as(length) + "BB", "B" + as(length) + 'B'}) {
          const auto found = locator.Locate(word);
          ASSERT_EQ(Describe(ScanForWord(puzzle, word)), Describe(found))
              << word.size() << " letters, in " << c.m_name << ", " << NameOf(counted);
          if (!counted || !found) continue;
          ASSERT_EQ(PlacesByThePlainSearch(puzzle, word), locator.CountPlaces(word, *found))
              << word.size() << " letters, in " << c.m_name;
        }
      }
      EXPECT_FALSE(locator.HasSortedStarts()) << c.m_name << ", " << NameOf(counted);
    }
  }
}

// A grid so small that it has fewer starts than there are byte values was
// sorted by its first letter only, so that words the grid reads were not
// found once the starts had been sorted.
TEST(WordLocatorIndex, SortedStartsOfATinyGridFindEveryWord) {
  for (int side = 4; side <= 7; ++side) {
    const CPuzzle puzzle = Grid(std::vector<std::string>(
        static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), 'A')));
    CWordLocator locator(puzzle);
    // A word the grid almost reads, until trying starts costs too much.
    for (int i = 0; i < 10000 && !locator.HasSortedStarts(); ++i) locator.Locate("AAAAB");
    ASSERT_TRUE(locator.HasSortedStarts()) << side;
    for (int length = 1; length <= side; ++length) {
      const std::string word(static_cast<std::size_t>(length), 'A');
      EXPECT_EQ(Describe(ScanForWord(puzzle, word)), Describe(locator.Locate(word)))
          << length << " letters in " << side << " x " << side;
    }
  }
}

// A locator serves grid after grid, as the section reader's does: what a
// grid kept as bits must be gone when the next one, of other letters and
// shapes, is indexed.
TEST(WordLocatorIndex, ForgetsTheLettersOfTheGridBefore) {
  struct Step {
    int width;
    int height;
    std::string alphabet;
  };
  const Step steps[] = {
      {16, 16, "XYZ"},
      {10, 7, "ABC"},
      {
          16,
          16,
          "\x01\xFF"
          "Z",
      },
      {5, 16, "ABX"},
      {3, 3, "YZ"},
      {20, 20, "ABCXYZ"},
      {16, 2, "CA"},
  };
  const std::string everyLetter = "ABCXYZ\x01\xFF";
  CRandomPuzzles random(20261225);
  CWordLocator locator;
  for (int round = 0; round < 3; ++round) {
    // After the first round, without AVX2.
    if (round == 1) locator.KeepToNarrowVectors();
    for (const Step& step : steps) {
      const auto rows = random.Rows(step.width, step.height, step.alphabet);
      const CPuzzle puzzle = Grid(rows);
      locator.Index(puzzle);
      for (int i = 0; i < 300; ++i) {
        // Words of the letters of every grid, mostly of the others'.
        const std::string word =
            i % 3 == 0 ? random.Word(rows, step.alphabet) : random.Word(rows, everyLetter);
        if (word.empty()) continue;
        const CWordLocator::CZeroBytes zeroBytes = ZeroBytesOf(word, i);
        const auto first = locator.Locate(word, zeroBytes);
        ASSERT_EQ(Describe(ScanForWord(puzzle, word)), Describe(first))
            << "word \"" << Printable(word) << "\" in the " << step.width << " x " << step.height
            << " grid of \"" << Printable(step.alphabet) << "\", round " << round;
        if (!first) continue;
        ASSERT_EQ(PlacesByThePlainSearch(puzzle, word),
                  locator.CountPlaces(word, *first, zeroBytes))
            << "word \"" << Printable(word) << "\" in the " << step.width << " x " << step.height
            << " grid of \"" << Printable(step.alphabet) << "\", round " << round;
      }
    }
  }
}

// Told where its words lie, one a line, a search of the index asks ahead
// for the look-up of the line after its word. That must change no answer,
// and read nothing outside the run: the words lie in a heap buffer of the
// run's exact size, so that AddressSanitizer shows a read past its end,
// with lines ended by LF and CR LF, the last ones at the very end, and
// words that lie before the run, after it, or in no run at all.
TEST(WordLocatorIndex, AsksAheadWithinTheRunOfWordsAlone) {
  CRandomPuzzles random(20261226);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const auto rows = random.Rows(40, 40, alphabet);
  const CPuzzle puzzle = Grid(rows);
  std::vector<std::string> words;
  for (int i = 0; i < 400; ++i) words.push_back(random.Word(rows, alphabet));
  // Short words last, so that the run ends within a few bytes of a word.
  for (const char* shortWord : {"AB", "A", "ABC", "Q"}) words.emplace_back(shortWord);
  std::string lines;
  std::vector<std::pair<std::size_t, std::size_t>> places;
  for (std::size_t i = 0; i < words.size(); ++i) {
    places.emplace_back(lines.size(), words[i].size());
    lines += words[i];
    if (i + 1 < words.size()) lines += i % 3 == 0 ? "\r\n" : "\n";
  }
  const auto bytes = std::make_unique<char[]>(lines.size());
  std::copy(lines.begin(), lines.end(), bytes.get());

  // The whole buffer, and the lines from the middle to a few bytes short
  // of the end, with words on either side of it.
  const std::size_t middle = places[words.size() / 2].first;
  const std::span<const char> runs[] = {{bytes.get(), lines.size()},
                                        {bytes.get() + middle, lines.size() - middle - 3}};
  for (const std::span<const char> run : runs) {
    CWordLocator locator(puzzle);
    locator.IndexAtFirstSearch();
    locator.WordsLieIn(run);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string_view word(bytes.get() + places[i].first, places[i].second);
      ASSERT_EQ(Describe(ScanForWord(puzzle, words[i])), Describe(locator.Locate(word)))
          << "word " << i << " \"" << words[i] << "\"";
      // The same word where no run holds it.
      ASSERT_EQ(Describe(ScanForWord(puzzle, words[i])), Describe(locator.Locate(words[i])));
    }
    EXPECT_TRUE(locator.HasSequenceIndex(3));
  }
}
