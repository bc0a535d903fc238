// The answer-key page as a real browser sees it: headless Chromium loads
// it, and the tests read the DOM it built, its screenshot and its print.
// Without Chromium the tests are skipped, except under CI (browser_support.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "generate/generator.h"
#include "inspect/browser_support.h"
#include "inspect/database_decoder.h"
#include "inspect/html_dom.h"
#include "inspect/inspect_support.h"
#include "inspect/palm_text.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Words in all eight directions, crossing; a tiny puzzle with a one-letter
// word; a puzzle without cells; texts full of markup and a byte 0xE9.
constexpr std::string_view kGarden =
    "#title \"Garden\"\n"
    "#Info \"Flowers & herbs <b>in bloom</b>\"\n"
    "#puzzle \"Flowers\"\n"
    "VXVOSGYSAGE\nQNZURVMSWLM\nMQTGFCNMINT\nZOZQEXHLVAH\nLQSIRIYIKQD\n"
    "VVMYNXRQDQT\nMWZPRVEZQQU\nXHMPZOTGWKL\nQKKOZVSVVVI\nXWWPNKAEZHP\n"
    "#puzzle_words\n"
    "TULIP\nROSE\nDAISY\nLILY\nIRIS\nASTER\nPOPPY\nORCHID\nLOTUS\nFERN\nMINT\nSAGE\n"
    "#puzzle_end\n"
    "#puzzle \"Tiny\"\nAB\nCD\n#puzzle_words\nAB\nDA\nC\n#puzzle_end\n"
    "#puzzle \"Nothing\"\n#puzzle_end\n"
    "#words\n"
    "rose\ta <b>thorny</b> flower & \"more\" 'quoted'\n"
    "tulip\t<script>document.title='x'</script>\n"
    "caf\xe9\tspelt with \xe9 &amp; a\tTAB\n";

// Each test gets the garden example in three forms: m_model, the expected content taken from the
// source text; m_database, the decoded file; and m_page, the answer key that the tool wrote from
// that file. The tests compare what the browser makes of a page with the model.
class InspectHtmlInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come first: the next line dereferences FindChromium(), which holds nothing when no
    // browser is found.
    PLEXARY_NEED_PAGE_TOOLS();
    m_chromium.emplace(*FindChromium(), m_scratch);
    std::string why;
    // Fatal checks from here on, because a test body has nothing to compare or load if one of
    // these steps fails. A fatal failure in SetUp keeps the body from running.
    ASSERT_TRUE(ModelSource(kGarden, "garden.txt", 0, m_model, why)) << why;
    const std::string file = ConvertSource(m_scratch, "garden.txt", kGarden, {});
    m_scratch.Write("Garden.pdb", file);
    CDecodeError error;
    ASSERT_TRUE(DecodeDatabase(file, m_database, error)) << DescribeDecodeError(error);
    // Made without --names, so the headings on this page are "Puzzle 1" and so on; tests that want
    // the names run the tool again.
    const CProgramResult run =
        RunInspectTool({"Garden.pdb", "--html", "garden.html", "--paper", "a4"});
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    m_page = m_scratch.Path() / "garden.html";
  }

  // Declared before the browser object, which is built with it, and so destroyed after it.
  CScratchDir m_scratch;
  // Optional because the program's path is known only once SetUp has checked for the tools.
  std::optional<CHeadlessChromium> m_chromium;
  CSourceModel m_model;
  CDecodedDatabase m_database;
  fs::path m_page;
};

// An empty text gives -1, which keeps a missing number apart from a true 0, such as the width of
// the puzzle without cells. Text that does not begin with a number makes stoi throw.
int Whole(const std::string& text) { return text.empty() ? -1 : std::stoi(text); }

// Looks for k as a whole number in a list parted by spaces, so 1 is not found in "12 3". An empty
// list holds nothing.
bool Lists(const std::string& words, std::size_t k) {
  std::istringstream in(words);
  std::size_t one;
  while (in >> one)
    if (one == k) return true;
  return false;
}

// The grid of one puzzle section: width x height cells, and every word of
// the list marks exactly its own cells, which spell it along its heading.
void ExpectPuzzleSection(const CDomElement& section, const CModelPuzzle& expected) {
  // The fatal checks in here leave this function alone; the calling test goes on with the next
  // puzzle.
  const auto grids = section.FindAll("table", "grid");
  ASSERT_EQ(1u, grids.size());
  const CDomElement& grid = *grids[0];
  // A puzzle without cells has no first row to measure, hence the separate 0.
  const int width = expected.m_rows.empty() ? 0 : static_cast<int>(expected.m_rows[0].size());
  const int height = static_cast<int>(expected.m_rows.size());
  EXPECT_EQ(width, Whole(grid.Attribute("data-width")));
  EXPECT_EQ(height, Whole(grid.Attribute("data-height")));
  const auto rows = grid.FindAll("tr");
  ASSERT_EQ(static_cast<std::size_t>(height), rows.size());
  std::vector<const CDomElement*> cells;
  for (int r = 0; r < height; ++r) {
    const auto inRow = rows[static_cast<std::size_t>(r)]->FindAll("td");
    ASSERT_EQ(static_cast<std::size_t>(width), inRow.size()) << "row " << r;
    for (int c = 0; c < width; ++c) {
      EXPECT_EQ(
          std::string(1, expected.m_rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]),
          inRow[static_cast<std::size_t>(c)]->m_text);
      // Kept row by row, so the cell at column c, row r is cells[r * width + c]: in the grid of
      // width 11, column 2 of row 3 is cell 35.
      cells.push_back(inRow[static_cast<std::size_t>(c)]);
    }
  }
  // Together with the count for each row this shows that the table has no cell besides those
  // compared above.
  EXPECT_EQ(static_cast<std::size_t>(width * height), grid.FindAll("td").size());

  std::vector<std::string> words;
  std::vector<CDecodedPlacement> placements;
  for (const auto& word : expected.m_words) {
    // Each word of the example must occur in its grid, as the result is dereferenced unchecked.
    const CDecodedPlacement placement = *FindFirst(expected.m_rows, word);
    // A repeat is known by its placement, not by its letters. `words` and `placements` grow
    // together, so one index serves both.
    if (std::find(placements.begin(), placements.end(), placement) != placements.end()) continue;
    placements.push_back(placement);
    words.push_back(word);
  }
  // The list is alphabetical, each word numbered by its place in it.
  std::vector<std::string> alphabetical = words;
  std::sort(alphabetical.begin(), alphabetical.end());
  const auto items = section.FindAll("li");
  ASSERT_EQ(words.size(), items.size());
  for (std::size_t place = 0; place < items.size(); ++place) {
    const CDomElement& item = *items[place];
    // Two numbers belong to an item: data-word is the word's index in source order, data-number
    // its place in the alphabetical list, from 1. In "Tiny" the source has AB, DA, C and the list
    // AB, C, DA, so DA has data-word 1 and data-number 3.
    const int shownIndex = Whole(item.Attribute("data-word"));
    // Checked before it is used as an index; the -1 for a missing attribute ends here too.
    ASSERT_TRUE(shownIndex >= 0 && static_cast<std::size_t>(shownIndex) < words.size());
    const auto k = static_cast<std::size_t>(shownIndex);
    SCOPED_TRACE(words[k]);
    const auto label = item.FindAll("span", "word");
    ASSERT_EQ(1u, label.size());
    EXPECT_EQ(words[k], label[0]->m_text);
    EXPECT_EQ(alphabetical[place], label[0]->m_text);
    EXPECT_EQ(static_cast<int>(place + 1), Whole(item.Attribute("data-number")));
    const auto swatch = item.FindAll("span", "swatch");
    ASSERT_EQ(1u, swatch.size());
    EXPECT_EQ(std::to_string(place + 1), swatch[0]->m_text);
    EXPECT_EQ(placements[k].m_column, Whole(item.Attribute("data-column")));
    EXPECT_EQ(placements[k].m_row, Whole(item.Attribute("data-row")));
    EXPECT_EQ(CompassHeading(placements[k].m_direction), item.Attribute("data-heading"));

    // A cell names the words through it by their numbers in the list.
    const std::size_t number = place + 1;
    std::string spelt;
    std::size_t marked = 0;
    // Counts the marks over the whole grid, while the walk below looks only at the word's own
    // cells. If all of those are marked and the total equals the word's length, no other cell
    // carries the number.
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
      if (Lists(cells[cell]->Attribute("data-words"), number)) ++marked;
    }
    // Walks the word from its start, one step of its heading for each letter. DA in "Tiny" starts
    // at column 1, row 1 with D in cell 3 and goes up and left to A in cell 0.
    const CCompassStep step = kCompassSteps[placements[k].m_direction];
    int column = placements[k].m_column;
    int row = placements[k].m_row;
    for (std::size_t i = 0; i < words[k].size(); ++i) {
      // Stops a wrong placement before it becomes an index outside `cells`.
      ASSERT_TRUE(column >= 0 && column < width && row >= 0 && row < height);
      const CDomElement& cell = *cells[static_cast<std::size_t>(row * width + column)];
      EXPECT_TRUE(Lists(cell.Attribute("data-words"), number))
          << "column " << column << ", row " << row;
      spelt += cell.m_text;
      column += step.m_column;
      row += step.m_row;
    }
    EXPECT_EQ(words[k], spelt);
    EXPECT_EQ(words[k].size(), marked);
  }
}

}  // namespace

// Reads the DOM that Chromium built, not the file's own text, so escaping that the browser's
// parser would take differently shows up here.
TEST_F(InspectHtmlInBrowser, GridsAndMarkedWordsSurviveTheBrowser) {
  const CProgramResult dump = m_chromium->Run({"--dump-dom"}, m_page);
  ASSERT_EQ(0, dump.m_status) << dump.m_stderr;
  const CDomElement document = ParseDom(dump.m_stdout);

  // One text of the example is a complete script element. Had it reached the page unescaped, the
  // browser would have made an element of it.
  EXPECT_TRUE(document.FindAll("script").empty());
  const auto title = document.FindAll("h1");
  ASSERT_EQ(1u, title.size());
  EXPECT_EQ("Garden", title[0]->m_text);
  bool infoShown = false;
  for (const auto* detail : document.FindAll("dd"))
    infoShown = infoShown || detail->m_text == m_model.m_info;
  EXPECT_TRUE(infoShown) << m_model.m_info;

  const auto sections = document.FindAll("section", "puzzle");
  ASSERT_EQ(m_model.m_puzzles.size(), sections.size());
  for (std::size_t p = 0; p < sections.size(); ++p) {
    SCOPED_TRACE("puzzle " + std::to_string(p + 1));
    ExpectPuzzleSection(*sections[p], m_model.m_puzzles[p]);
  }

  // The map sorts by length, and the page must show its buckets in that order. Lengths count Palm
  // bytes, so "caf\xe9" has 4 and shares a table with "rose", while "tulip" has the next: two
  // tables.
  std::map<std::size_t, std::vector<CModelWord>> byLength;
  for (const auto& word : m_model.m_words) byLength[word.m_word.size()].push_back(word);
  const auto tables = document.FindAll("table", "bucket");
  ASSERT_EQ(byLength.size(), tables.size());
  std::size_t t = 0;
  for (const auto& [length, words] : byLength) {
    const CDomElement& table = *tables[t++];
    EXPECT_EQ(static_cast<int>(length), Whole(table.Attribute("data-length")));
    const auto shownWords = table.FindAll("td", "entry-word");
    const auto shownTexts = table.FindAll("td", "entry-text");
    ASSERT_EQ(words.size(), shownWords.size());
    ASSERT_EQ(words.size(), shownTexts.size());
    for (std::size_t e = 0; e < words.size(); ++e) {
      // The model keeps the source's bytes and the DOM is UTF-8, so both columns are converted
      // before they are compared.
      EXPECT_EQ(PalmTextToUtf8(words[e].m_word), shownWords[e]->m_text);
      EXPECT_EQ(PalmTextToUtf8(words[e].m_text), shownTexts[e]->m_text);
    }
  }
}

TEST_F(InspectHtmlInBrowser, ScreenshotIsNotBlank) {
  const fs::path shot = m_scratch.Path() / "garden.png";
  // The window size fixes the size of the picture, which is compared below.
  const CProgramResult run = m_chromium->Run(
      {"--hide-scrollbars", "--window-size=1000,1100", "--screenshot=" + shot.string()}, m_page);
  ASSERT_EQ(0, run.m_status) << run.m_stderr;
  ASSERT_TRUE(fs::exists(shot)) << run.m_stderr;

  const CProgramResult ink = RunProgram(
      "/usr/bin/perl", {ProjectFile("tests/inspect/png_ink.pl").string(), shot.string()});
  ASSERT_EQ(0, ink.m_status) << ink.m_stderr;
  std::istringstream numbers(ink.m_stdout);
  // Starting from 0, the numbers fail the checks below if the script prints nothing that can be
  // read.
  long width = 0, height = 0, inked = 0, colours = 0;
  numbers >> width >> height >> inked >> colours;
  EXPECT_EQ(1000, width);
  EXPECT_EQ(1100, height);
  // Text, grid lines and a dozen word colours: far from a blank page.
  EXPECT_GT(inked, width * height / 50) << ink.m_stdout;
  EXPECT_GT(colours, 12) << ink.m_stdout;

  // The README shows the picture of the last run.
  std::error_code ignored;
  // The error code takes the place of an exception, so a copy that fails does not fail the test.
  fs::copy_file(shot, fs::path(PLEXARY_BUILD_DIR) / "answer-key-garden.png",
                fs::copy_options::overwrite_existing, ignored);
}

TEST_F(InspectHtmlInBrowser, PrintsEachPuzzleOnAPageOfItsOwn) {
  const fs::path pdf = m_scratch.Path() / "garden.pdf";
  m_chromium->Print(m_page, pdf);
  const std::vector<CPdfPage> pages = ReadPdf(pdf);
  // One page for each of the three puzzles, headed by the title; the
  // summary and the buckets are for the screen.
  ASSERT_EQ(3u, pages.size());
  // Numbers, not names, since m_page was made without --names. The puzzle without cells gets a
  // page as well.
  const char* const names[] = {"Puzzle 1", "Puzzle 2", "Puzzle 3"};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string text = pages[p].Text();
    // Position 0 means that the page begins with the title and heading. Text() joins the words
    // with single spaces, so line breaks do not matter.
    EXPECT_EQ(0u, text.find("Garden " + std::string(names[p]))) << text;
    EXPECT_EQ(std::string::npos, text.find("bucket")) << text;
    EXPECT_EQ(std::string::npos, text.find("Created")) << text;
  }
}

TEST_F(InspectHtmlInBrowser, TheWorksheetShowsEveryCellAndWordAndNoMark) {
  const CProgramResult made =
      RunInspectTool({"Garden.pdb", "--worksheet", "sheet.html", "--names", "garden.txt"});
  ASSERT_EQ(0, made.m_status) << made.m_stderr;
  const fs::path sheet = m_scratch.Path() / "sheet.html";
  const CProgramResult dump = m_chromium->Run({"--dump-dom"}, sheet);
  ASSERT_EQ(0, dump.m_status) << dump.m_stderr;
  const CDomElement document = ParseDom(dump.m_stdout);

  // A worksheet must not give the answers away: no drawn marks, no marked cells and, further down,
  // no word numbers in the cells.
  EXPECT_TRUE(document.FindAll("script").empty());
  EXPECT_TRUE(document.FindAll("svg").empty());
  EXPECT_TRUE(document.FindAll("td", "marked").empty());

  const std::vector<std::string> names = {"Flowers", "Tiny", "Nothing"};
  const std::vector<std::string> facts = {"11 \u00d7 10, 12 words", "2 \u00d7 2, 3 words",
                                          "0 \u00d7 0, 0 words"};
  const auto sections = document.FindAll("section", "puzzle");
  ASSERT_EQ(m_model.m_puzzles.size(), sections.size());
  for (std::size_t p = 0; p < sections.size(); ++p) {
    SCOPED_TRACE(names[p]);
    const CModelPuzzle& expected = m_model.m_puzzles[p];
    // Each puzzle's sheet stands alone: the title, the name line, the
    // puzzle's name and facts, the instruction.
    const auto title = sections[p]->FindAll("p", "set-title");
    ASSERT_EQ(1u, title.size());
    EXPECT_EQ("Garden", title[0]->m_text);
    const auto nameLine = sections[p]->FindAll("p", "name-line");
    ASSERT_EQ(1u, nameLine.size());
    EXPECT_EQ("Name:Date:", nameLine[0]->m_text);
    const auto heading = sections[p]->FindAll("h2");
    ASSERT_EQ(1u, heading.size());
    // The element's text runs together without a space between name and facts, as in "Tiny2 × 2, 3
    // words"; the name line above reads the same way.
    EXPECT_EQ(names[p] + facts[p], heading[0]->m_text);
    const auto info = sections[p]->FindAll("p", "info");
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ(m_model.m_info, info[0]->m_text);

    const auto grids = sections[p]->FindAll("table", "grid");
    ASSERT_EQ(1u, grids.size());
    const std::size_t height = expected.m_rows.size();
    const std::size_t width = height == 0 ? 0 : expected.m_rows[0].size();
    EXPECT_EQ(static_cast<int>(width), Whole(grids[0]->Attribute("data-width")));
    EXPECT_EQ(static_cast<int>(height), Whole(grids[0]->Attribute("data-height")));
    std::string letters;
    for (const auto* cell : grids[0]->FindAll("td")) {
      // In the answer key this attribute lists the words through a cell, so here it has to be
      // empty even where nothing would be visible.
      EXPECT_EQ("", cell->Attribute("data-words"));
      letters += cell->m_text;
    }
    std::string rows;
    for (const auto& row : expected.m_rows) rows += row;
    // Joined row by row, so a missing, extra or misplaced letter shows.
    EXPECT_EQ(rows, letters);
    // Each word once, as the database holds it (a repeat is kept once), in
    // alphabetical order.
    std::vector<std::string> listed;
    for (const auto* word : sections[p]->FindAll("span", "word")) listed.push_back(word->m_text);
    std::vector<std::string> words;
    // Drops repeats by their letters and keeps the first, then sorts by byte value, the order
    // expected of the list.
    for (const auto& word : expected.m_words)
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, listed);
  }
}

TEST_F(InspectHtmlInBrowser, TheAnswerKeyTakesTheNamesFromTheSource) {
  const CProgramResult made =
      RunInspectTool({"Garden.pdb", "--html", "named.html", "--names", "garden.txt"});
  ASSERT_EQ(0, made.m_status) << made.m_stderr;
  const CProgramResult dump = m_chromium->Run({"--dump-dom"}, m_scratch.Path() / "named.html");
  const CDomElement document = ParseDom(dump.m_stdout);
  const auto headings = document.FindAll("h2");
  // Fatal, because the headings are picked by index below.
  ASSERT_EQ(4u, headings.size());  // three puzzles, the buckets
  EXPECT_TRUE(headings[0]->m_text.starts_with("Flowers")) << headings[0]->m_text;
  EXPECT_TRUE(headings[2]->m_text.starts_with("Nothing")) << headings[2]->m_text;
  // Without --names, the numbers.
  const CDomElement unnamed = ParseDom(m_chromium->Run({"--dump-dom"}, m_page).m_stdout);
  // The same database without the option: the second heading falls back to its number.
  EXPECT_TRUE(unnamed.FindAll("h2")[1]->m_text.starts_with("Puzzle 2"));
}
