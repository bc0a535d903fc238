// The answer key's cells name the words through them by their numbers in
// the list, and each word is spelt once, in the list: read back from the
// page, every cell must list exactly the words whose letters truly lie on
// it, worked out here from each listed word's start, heading and length.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "inspect/database_decoder.h"
#include "inspect/html_dom.h"
#include "inspect/html_page.h"
#include "inspect/source_round_trip.h"
#include "support/test_random.h"

namespace {

// Long words are cut up to this length, so at 255 letters one runs from edge to edge of the grid.
constexpr int kSide = 255;

// Empty text gives -1, which no number, index, size or position on a correct page can equal, so an
// attribute without a value fails the caller's check. Text that doesn't start with a number makes
// std::stoi throw.
int Whole(const std::string& text) { return text.empty() ? -1 : std::stoi(text); }

// Column and row steps of the headings, as a person reads a compass.
std::pair<int, int> StepOf(const std::string& heading) {
  // Rows count downwards, so north is -1 in the second place.
  static const std::map<std::string, std::pair<int, int>> kSteps = {
      {"N", {0, -1}}, {"NE", {1, -1}}, {"E", {1, 0}},  {"SE", {1, 1}},
      {"S", {0, 1}},  {"SW", {-1, 1}}, {"W", {-1, 0}}, {"NW", {-1, -1}}};
  const auto found = kSteps.find(heading);
  // An unknown heading gives a step of 0, 0, which none of the eight has, so the caller can tell
  // it apart.
  return found == kSteps.end() ? std::pair{0, 0} : found->second;
}

// Keeps the order and any repeats, since the caller compares whole vectors. Reading stops at the
// first thing that is not a number, and an empty list gives an empty vector.
std::vector<std::size_t> NumbersIn(const std::string& list) {
  std::vector<std::size_t> numbers;
  std::istringstream in(list);
  std::size_t one = 0;
  while (in >> one) numbers.push_back(one);
  return numbers;
}

std::vector<std::string> RandomRows(CTestRandom& random, int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height));
  for (auto& row : rows)
    for (int c = 0; c < width; ++c) row.push_back(static_cast<char>('A' + random.Between(0, 25)));
  return rows;
}

std::string Puzzle(const std::string& name, const std::vector<std::string>& rows,
                   const std::vector<std::string>& words) {
  std::string out = "#puzzle \"" + name + "\"\n";
  for (const auto& row : rows) out += row + "\n";
  out += "#puzzle_words\n";
  for (const auto& word : words) out += word + "\n";
  return out + "#puzzle_end\n";
}

// Nothing is checked here: the caller must choose a start, step and length whose last cell,
// `length - 1` steps on, is still in the grid. From column 254 with `dc` -1, 255 letters end at
// column 0.
std::string Cut(const std::vector<std::string>& rows, int column, int row, int dc, int dr,
                int length) {
  std::string word;
  for (int i = 0; i < length; ++i)
    word.push_back(
        rows[static_cast<std::size_t>(row + i * dr)][static_cast<std::size_t>(column + i * dc)]);
  return word;
}

// One grid of the largest size and long words in all eight headings, many
// of them running along one another from the same start.
std::string LongOverlappingWords() {
  CTestRandom random(255);
  const std::vector<std::string> rows = RandomRows(random, kSide, kSide);
  const int last = kSide - 1;
  struct CRun {
    int m_column, m_row, m_dc, m_dr;
  };
  // Each run starts on the edge its heading leads away from, so that even 255 letters fit. The
  // first eight take one heading each; the last two go east and south again through the middle,
  // across the others.
  const CRun runs[] = {{0, 0, 1, 0},   {last, 7, -1, 0},     {3, 0, 0, 1},     {9, last, 0, -1},
                       {0, 0, 1, 1},   {last, last, -1, -1}, {0, last, 1, -1}, {last, 0, -1, 1},
                       {0, 127, 1, 0}, {127, 0, 0, 1}};
  std::vector<std::string> words;
  for (const CRun& run : runs)
    for (int length = 200; length <= kSide; length += 11)
      words.push_back(Cut(rows, run.m_column, run.m_row, run.m_dc, run.m_dr, length));
  // And short ones across them.
  for (int i = 0; i < 40; ++i)
    words.push_back(
        Cut(rows, random.Between(20, 200), random.Between(20, 200), 1, 1, random.Between(4, 30)));
  return "#title \"Long\"\n" + Puzzle("Long", rows, words);
}

std::string ManySmallPuzzles() {
  CTestRandom random(300);
  std::string out = "#title \"Many\"\n";
  for (int p = 0; p < 300; ++p) {
    const std::vector<std::string> rows = RandomRows(random, 5, 4);
    std::vector<std::string> words;
    for (int w = 0; w < 3; ++w) {
      const int length = random.Between(1, 4);
      // The start leaves room for the length: four letters start in column 0 or 1 and end by
      // column 4, the last of five.
      words.push_back(Cut(rows, random.Between(0, 5 - length), random.Between(0, 3), 1, 0, length));
    }
    out += Puzzle("P" + std::to_string(p), rows, words);
  }
  return out + "#words\nowl\ta night bird\n";
}

// Every cell of every puzzle of `page` against the words its list gives.
void ExpectCellsNameTheirWords(const std::string& page, const CDecodedDatabase& database) {
  const CDomElement document = ParseDom(page);
  const auto sections = document.FindAll("section", "puzzle");
  // Sections and decoded puzzles are paired by position below, so their counts must agree before
  // either is indexed.
  ASSERT_EQ(database.m_catalogue.m_puzzles.size(), sections.size());
  for (std::size_t p = 0; p < sections.size(); ++p) {
    SCOPED_TRACE("puzzle " + std::to_string(p + 1));
    const CDecodedPuzzle& puzzle = database.m_catalogue.m_puzzles[p];
    const auto grids = sections[p]->FindAll("table", "grid");
    ASSERT_EQ(1u, grids.size());
    const int width = Whole(grids[0]->Attribute("data-width"));
    const int height = Whole(grids[0]->Attribute("data-height"));
    ASSERT_EQ(puzzle.m_width, width);
    ASSERT_EQ(puzzle.m_height, height);
    const auto cells = grids[0]->FindAll("td");
    // The cells are taken row by row, so the one at `row * width + column` is found by index; the
    // count must be right for that to hold.
    ASSERT_EQ(static_cast<std::size_t>(width * height), cells.size());

    // Each listed word's cells, by its number.
    const auto items = sections[p]->FindAll("li");
    ASSERT_EQ(puzzle.m_placements.size(), items.size());
    // Filled in the order of the list, so each cell's numbers rise, and the page must give them in
    // that same order. In the grid CAT, ODE, WEB, if CAT is number 1 and COW number 2, cell 0
    // expects 1 and 2, and cell 3 only 2.
    std::vector<std::vector<std::size_t>> expected(cells.size());
    std::vector<bool> placementListed(items.size(), false);
    for (std::size_t place = 0; place < items.size(); ++place) {
      const CDomElement& item = *items[place];
      const std::size_t number = place + 1;
      ASSERT_EQ(static_cast<int>(number), Whole(item.Attribute("data-number")));
      // The number shown counts from 1 down the list, while `data-word` is the index from 0 of the
      // decoded placement, so the list may stand in another order than the placements. With equal
      // counts, each index in range and none seen twice, every placement is listed exactly once.
      const int k = Whole(item.Attribute("data-word"));
      ASSERT_TRUE(k >= 0 && static_cast<std::size_t>(k) < items.size());
      EXPECT_FALSE(placementListed[static_cast<std::size_t>(k)]) << "listed twice: " << k;
      placementListed[static_cast<std::size_t>(k)] = true;
      const CDecodedPlacement& placement = puzzle.m_placements[static_cast<std::size_t>(k)];
      // These two move along the word below, so they are compared with the placement before the
      // walk starts.
      int column = Whole(item.Attribute("data-column"));
      int row = Whole(item.Attribute("data-row"));
      const int length = Whole(item.Attribute("data-length"));
      EXPECT_EQ(placement.m_column, column);
      EXPECT_EQ(placement.m_row, row);
      EXPECT_EQ(placement.m_length, length);
      const auto [dc, dr] = StepOf(item.Attribute("data-heading"));
      // A step of 0, 0 would count the first cell again for every letter.
      ASSERT_TRUE(dc != 0 || dr != 0) << item.Attribute("data-heading");
      const auto shown = item.FindAll("span", "word");
      ASSERT_EQ(1u, shown.size());
      std::string spelt;
      // The word is spelt from the grid's own cells, so its start, heading and length are proved
      // against the letters shown in the list. The bounds are checked before each cell is indexed.
      for (int i = 0; i < length; ++i, column += dc, row += dr) {
        ASSERT_TRUE(column >= 0 && column < width && row >= 0 && row < height);
        const auto cell = static_cast<std::size_t>(row * width + column);
        expected[cell].push_back(number);
        spelt += cells[cell]->m_text;
      }
      EXPECT_EQ(spelt, shown[0]->m_text) << "number " << number;
    }
    // Only the first five wrong cells of a puzzle are described, as the largest grid has 65,025;
    // the count after the loop still reports them all.
    std::size_t wrong = 0;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
      const CDomElement& td = *cells[cell];
      const std::vector<std::size_t> listed = NumbersIn(td.Attribute("data-words"));
      EXPECT_EQ(!expected[cell].empty(), td.HasClass("marked")) << "cell " << cell;
      // A cell has no tooltip, where words could be spelt out a second time.
      EXPECT_TRUE(td.Attribute("title").empty()) << "cell " << cell;
      if (listed != expected[cell] && ++wrong <= 5)
        ADD_FAILURE() << "cell " << cell << " lists \"" << td.Attribute("data-words")
                      << "\", not the " << expected[cell].size() << " words through it";
    }
    EXPECT_EQ(0u, wrong);
  }
}

TEST(InspectAnswerKey, EveryCellListsTheNumbersOfTheWordsThroughIt) {
  struct CCase {
    const char* m_name;
    std::string m_source;
  };
  // The empty puzzle and the words alone leave the cell loops nothing to do, but their section
  // counts must still match. In the grid of HAB, GXC and FED, eight words leave the middle X, one
  // each way, and the word X is that cell alone, so it lists nine numbers and each outer cell one.
  const CCase cases[] = {
      {"a puzzle without cells", "#title \"Empty\"\n#puzzle \"Nothing\"\n#puzzle_end\n"},
      {"one puzzle",
       "#title \"Animals\"\n#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\nT\n"
       "#puzzle_end\n"},
      {"words only", "#words\ndog\ta loyal pet\nemu\ta large bird\n"},
      {"every heading through one cell",
       "#puzzle \"All\"\nHAB\nGXC\nFED\n#puzzle_words\nXB\nXC\nXD\nXE\nXF\nXG\nXH\nXA\nX\n"
       "#puzzle_end\n"},
      {"the largest grid with long overlapping words", LongOverlappingWords()},
      {"many puzzles", ManySmallPuzzles()},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.m_name);
    const auto file = ConvertInProcess(c.m_source, "-s");
    ASSERT_TRUE(file.has_value());
    CDatabaseView view;
    CDecodedDatabase database;
    CDecodeError error;
    ASSERT_TRUE(DecodeDatabase(*file, view, error)) << DescribeDecodeError(error);
    // Decoded a second time into a structure of its own: the page is made from the view and
    // checked against this one.
    ASSERT_TRUE(DecodeDatabase(*file, database, error));
    const std::string page = FormatHtmlPage(view, "key.pdb");
    ExpectCellsNameTheirWords(page, database);

    // The page grows with the letters and the cells, not with the square
    // of a word's length, as a cell that spelt its words would make it.
    std::size_t letters = 0;
    std::size_t cells = 0;
    for (const CDecodedPuzzle& puzzle : database.m_catalogue.m_puzzles) {
      cells += puzzle.m_grid.size();
      for (const CDecodedPlacement& placement : puzzle.m_placements) letters += placement.m_length;
    }
    // 64 KiB for the fixed parts and 100 bytes for each cell and letter. With no puzzles both
    // counts are 0, and the whole page must fit in the 64 KiB.
    EXPECT_LT(page.size(), 64 * 1024 + 100 * (cells + letters));
  }
}

}  // namespace
