// The printable pages as a class gets them: printed by headless Chromium on
// A4 and on Letter and read back from the PDF. Each puzzle takes one page
// (a list too long for any type goes on over pages of its own), and every
// page carries the set's title, on the students' sheet the name line, and
// everything inside the margins: the grid whole, below the head and above
// the list, and every word of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "inspect/browser_support.h"
#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMillimetre = 72.0 / 25.4;  // points
constexpr double kMargin = 12.0 * kMillimetre;
// A glyph's box may stand a little outside the line it is set in.
constexpr double kGlyphSlack = 2.0;

struct CPrintPuzzle {
  int m_width;
  int m_height;
  std::size_t m_words;
  int m_wordLength;
  std::size_t m_nameLength;  // 0: "Puzzle N"
  bool m_onePage;            // else its list goes on over further pages
};

struct CPrintSet {
  const char* m_paper;        // as --paper takes it
  std::size_t m_titleLength;  // at most the 31 of the database's name
  std::size_t m_infoLength;
  std::vector<CPrintPuzzle> m_puzzles;
  bool m_key;  // the answer key too, not only the worksheet
};

// A text of `length` characters, in words, for titles and names.
std::string TextOfLength(std::string_view start, std::size_t length) {
  std::string text(start.substr(0, length));
  for (std::size_t i = 0; text.size() < length; ++i)
    text += i % 7 == 0 ? ' ' : static_cast<char>('a' + i % 26);
  while (text.back() == ' ') text.back() = 'z';
  return text;
}

// Deterministic letters for the grids.
class CLetters {
 public:
  explicit CLetters(std::uint32_t seed) : m_state(seed) {}
  char Next() {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<char>('A' + (m_state >> 16) % 26);
  }

 private:
  std::uint32_t m_state;
};

struct CMadePuzzle {
  std::string m_name;
  std::vector<std::string> m_rows;
  std::vector<std::string> m_words;
};

// A grid of random letters and `words` different words read in it east
// and south (a word may read in more places; the converter takes the
// first).
CMadePuzzle MakePuzzle(const CPrintPuzzle& shape, std::size_t index) {
  CMadePuzzle made;
  made.m_name =
      shape.m_nameLength == 0 ? "" : TextOfLength("Puzzle of a long name", shape.m_nameLength);
  CLetters letters(static_cast<std::uint32_t>(index * 7919 + 17));
  for (int r = 0; r < shape.m_height; ++r) {
    std::string row;
    for (int c = 0; c < shape.m_width; ++c) row += letters.Next();
    made.m_rows.push_back(row);
  }
  std::set<std::string> seen;
  const auto take = [&](const std::string& word) {
    if (made.m_words.size() < shape.m_words && seen.insert(word).second)
      made.m_words.push_back(word);
  };
  const auto length = static_cast<std::size_t>(shape.m_wordLength);
  for (const auto& row : made.m_rows)
    for (std::size_t c = 0; c + length <= row.size(); ++c) take(row.substr(c, length));
  for (int c = 0; c < shape.m_width; ++c) {
    std::string column;
    for (const auto& row : made.m_rows) column += row[static_cast<std::size_t>(c)];
    for (std::size_t r = 0; r + length <= column.size(); ++r) take(column.substr(r, length));
  }
  return made;
}

std::string SourceOf(const std::string& title, const std::string& info,
                     const std::vector<CMadePuzzle>& puzzles) {
  std::string source = "#title \"" + title + "\"\n#Info \"" + info + "\"\n";
  for (const auto& puzzle : puzzles) {
    source += "#puzzle \"" + puzzle.m_name + "\"\n";
    for (const auto& row : puzzle.m_rows) source += row + "\n";
    source += "#puzzle_words\n";
    for (const auto& word : puzzle.m_words) source += word + "\n";
    source += "#puzzle_end\n";
  }
  return source;
}

std::size_t WordsOf(const std::string& text) {
  std::size_t words = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++words;
  return words;
}

// The words of the page that are the grid's letters: one letter each, all
// of one size, which row by row (top to bottom, left to right) spell the
// grid's rows; none when no such set is there. Of several (a grid of one
// cell also reads in the list) the one of the largest type.
std::vector<std::size_t> FindGrid(const CPdfPage& page, const std::vector<std::string>& rows) {
  std::string target;
  for (const auto& row : rows) target += row;
  std::map<long, std::vector<std::size_t>> bySize;
  for (std::size_t w = 0; w < page.m_words.size(); ++w) {
    const CPdfWord& word = page.m_words[w];
    if (word.m_text.size() == 1 && word.m_text[0] >= 'A' && word.m_text[0] <= 'Z')
      bySize[std::lround((word.m_bottom - word.m_top) * 100)].push_back(w);
  }
  for (auto size = bySize.rbegin(); size != bySize.rend(); ++size) {
    std::vector<std::size_t> letters = size->second;
    if (letters.size() != target.size()) continue;
    std::sort(letters.begin(), letters.end(), [&page](std::size_t a, std::size_t b) {
      const CPdfWord& x = page.m_words[a];
      const CPdfWord& y = page.m_words[b];
      return std::pair(std::lround(x.m_top * 10), x.m_left) <
             std::pair(std::lround(y.m_top * 10), y.m_left);
    });
    std::string spelt;
    for (std::size_t w : letters) spelt += page.m_words[w].m_text;
    if (spelt == target) return letters;
  }
  return {};
}

// The print of the grid: the first block of rows with any ink below `y`
// points, up to a blank run of 4 points, in points.
struct CInkBlock {
  bool m_found = false;
  double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

constexpr int kDotsAnInch = 144;

CInkBlock FirstInkBelow(const CGreyImage& image, double y) {
  // The key's unmarked letters are light grey; a cell of a large grid is
  // smaller than 2 points.
  const auto inked = [&image](int row) {
    for (int x = 0; x < image.m_width; ++x)
      if (image.At(x, row) < 250) return true;
    return false;
  };
  const int gap = static_cast<int>(4 * image.m_scale);
  int top = static_cast<int>(std::ceil(y * image.m_scale)) + 1;
  while (top < image.m_height && !inked(top)) ++top;
  if (top >= image.m_height) return {};
  int bottom = top;
  for (int blank = 0; bottom + 1 < image.m_height && blank < gap; ++bottom)
    blank = inked(bottom + 1) ? 0 : blank + 1;
  bottom -= gap - 1;
  int left = image.m_width;
  int right = 0;
  for (int row = top; row < bottom; ++row)
    for (int x = 0; x < image.m_width; ++x)
      if (image.At(x, row) < 250) left = std::min(left, x), right = std::max(right, x + 1);
  return {true, left / image.m_scale, top / image.m_scale, right / image.m_scale,
          bottom / image.m_scale};
}

class InspectPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    PLEXARY_NEED_PAGE_TOOLS();
    m_chromium.emplace(*FindChromium(), m_scratch);
  }

  // Makes the set's database and pages, prints them and checks every page.
  void CheckSet(const CPrintSet& set) {
    const std::string title = TextOfLength("Words for class 4B", set.m_titleLength);
    const std::string info = TextOfLength("Find every word of the list", set.m_infoLength);
    std::vector<CMadePuzzle> puzzles;
    for (std::size_t p = 0; p < set.m_puzzles.size(); ++p)
      puzzles.push_back(MakePuzzle(set.m_puzzles[p], p));
    const std::string source = SourceOf(title, info, puzzles);
    m_scratch.Write("set.pdb", ConvertSource(m_scratch, "set.txt", source, {}));
    std::vector<std::string> arguments = {"set.pdb", "--worksheet", "sheet.html", "--names",
                                          "set.txt", "--paper",     set.m_paper};
    if (set.m_key) arguments.insert(arguments.end(), {"--html", "key.html"});
    const CProgramResult made = RunInspectTool(arguments);
    ASSERT_EQ(0, made.m_status) << made.m_stderr;
    for (const bool key : {false, true}) {
      if (key && !set.m_key) continue;
      SCOPED_TRACE(key ? "the answer key" : "the worksheet");
      const fs::path pdf = m_scratch.Path() / (key ? "key.pdf" : "sheet.pdf");
      m_chromium->Print(m_scratch.Path() / (key ? "key.html" : "sheet.html"), pdf);
      CheckPages(set, pdf, ReadPdf(pdf), title, info, puzzles, key);
    }
  }

  void CheckPages(const CPrintSet& set, const fs::path& pdf, const std::vector<CPdfPage>& pages,
                  const std::string& title, const std::string& info,
                  const std::vector<CMadePuzzle>& puzzles, bool key) {
    const bool letter = std::string(set.m_paper) == "letter";
    std::size_t at = 0;
    for (std::size_t p = 0; p < puzzles.size(); ++p) {
      const CPrintPuzzle& shape = set.m_puzzles[p];
      const std::string name =
          puzzles[p].m_name.empty() ? "Puzzle " + std::to_string(p + 1) : puzzles[p].m_name;
      SCOPED_TRACE(name + ", " + std::to_string(shape.m_width) + " x " +
                   std::to_string(shape.m_height) + ", " + std::to_string(shape.m_words) +
                   " words");
      ASSERT_LT(at, pages.size()) << "no page left for the puzzle";
      // Its page, and the pages that carry on its list.
      const std::size_t first = at;
      std::vector<const CPdfPage*> own = {&pages[at++]};
      while (at < pages.size() && pages[at].Text().find(name + " (continued)") != std::string::npos)
        own.push_back(&pages[at++]);
      if (shape.m_onePage) {
        EXPECT_EQ(1u, own.size());
      } else {
        EXPECT_LT(1u, own.size());
      }
      const std::string facts = std::to_string(shape.m_width) + " \u00d7 " +
                                std::to_string(shape.m_height) + ", " +
                                std::to_string(puzzles[p].m_words.size()) +
                                (puzzles[p].m_words.size() == 1 ? " word" : " words");
      const std::string head =
          title + (key ? "" : " Name: Date:") + " " + name + " " + facts + (key ? "" : " " + info);
      EXPECT_EQ(0u, own[0]->Text().find(head)) << own[0]->Text().substr(0, 400);

      std::set<std::string> listed;
      for (std::size_t k = 0; k < own.size(); ++k) {
        const CPdfPage& page = *own[k];
        SCOPED_TRACE("its page " + std::to_string(k + 1));
        EXPECT_NEAR(letter ? 612.0 : 594.96, page.m_width, 0.1);
        EXPECT_NEAR(letter ? 792.0 : 841.92, page.m_height, 0.1);
        const std::string text = page.Text();
        EXPECT_EQ(0u, text.find(title)) << text.substr(0, 200);
        if (!key) {
          EXPECT_NE(std::string::npos, text.find("Name: Date:")) << text.substr(0, 200);
        }
        for (const auto& word : page.m_words) {
          EXPECT_GE(word.m_left, kMargin - kGlyphSlack) << word.m_text;
          EXPECT_GE(word.m_top, kMargin - kGlyphSlack) << word.m_text;
          EXPECT_LE(word.m_right, page.m_width - kMargin + kGlyphSlack) << word.m_text;
          EXPECT_LE(word.m_bottom, page.m_height - kMargin + kGlyphSlack) << word.m_text;
        }
        std::vector<std::size_t> grid;
        if (k == 0) {
          if (!page.m_capped) grid = FindGrid(page, puzzles[p].m_rows);
          ExpectGridInItsRoom(pdf, static_cast<int>(first + 1), page, WordsOf(head), puzzles[p],
                              grid);
        }
        const std::set<std::size_t> inGrid(grid.begin(), grid.end());
        for (std::size_t w = 0; w < page.m_words.size(); ++w)
          if (!inGrid.count(w)) listed.insert(page.m_words[w].m_text);
      }
      for (const auto& word : puzzles[p].m_words)
        EXPECT_TRUE(listed.count(word)) << word << " is on none of the puzzle's pages";
    }
    EXPECT_EQ(at, pages.size()) << "pages beyond the puzzles'";
  }

  // The grid on the puzzle's page: every cell's letter, row after row, and
  // its print (the first block of ink under the head, its first
  // `headWords` words) inside the margins, above the list, and as wide as
  // the page or as tall as the room the list leaves it.
  void ExpectGridInItsRoom(const fs::path& pdf, int number, const CPdfPage& page,
                           std::size_t headWords, const CMadePuzzle& puzzle,
                           const std::vector<std::size_t>& letters) {
    if (page.m_capped) {
      // Each row a line, in order; the list may stand between two of them.
      std::string text = page.m_bandText;
      std::erase_if(text, [](char c) { return c == ' ' || c == '\f'; });
      std::size_t at = 0;
      for (std::size_t r = 0; r < puzzle.m_rows.size() && at != std::string::npos; ++r) {
        at = text.find(puzzle.m_rows[r] + "\n", at);
        EXPECT_NE(std::string::npos, at) << "row " << r + 1 << " of the grid is not there";
      }
    } else {
      EXPECT_FALSE(letters.empty()) << "the grid's letters are not all there, row after row";
    }
    ASSERT_LE(headWords, page.m_words.size());
    double headBottom = kMargin;
    for (std::size_t w = 0; w < headWords; ++w)
      headBottom = std::max(headBottom, page.m_words[w].m_bottom);
    const std::set<std::string> words(puzzle.m_words.begin(), puzzle.m_words.end());
    const std::set<std::size_t> inGrid(letters.begin(), letters.end());
    double listTop = page.m_height - kMargin;
    for (std::size_t w = headWords; w < page.m_words.size(); ++w)
      if (!inGrid.count(w) && words.count(page.m_words[w].m_text))
        listTop = std::min(listTop, page.m_words[w].m_top);

    const CInkBlock grid =
        FirstInkBelow(RenderGrey(pdf, number, kDotsAnInch, m_scratch), headBottom);
    ASSERT_TRUE(grid.m_found) << "no grid printed under the head";
    EXPECT_GE(grid.m_left, kMargin - kGlyphSlack);
    EXPECT_LE(grid.m_right, page.m_width - kMargin + kGlyphSlack);
    EXPECT_LE(grid.m_bottom, listTop + kGlyphSlack) << "the grid runs into its list";
    EXPECT_LE(grid.m_bottom, page.m_height - kMargin + kGlyphSlack);
    const double width = grid.m_right - grid.m_left;
    const double height = grid.m_bottom - grid.m_top;
    const double cell = width / static_cast<double>(puzzle.m_rows[0].size());
    const double across = page.m_width - 2 * kMargin;
    const double down = listTop - headBottom - 6 * kMillimetre;  // less the gaps around the grid
    EXPECT_TRUE(width >= across - 2 * cell - 6 || height >= down - 2 * cell - 6)
        << "the grid is " << width << " x " << height << " points, in a room of " << across << " x "
        << down;
  }

  CScratchDir m_scratch;
  std::optional<CHeadlessChromium> m_chromium;
};

}  // namespace

// A class's sheets on Letter, where 16 words or more under a 15 x 15 or
// 20 x 20 grid (20 under 12 x 12) once sent the puzzle to a page of its own.
TEST_F(InspectPrint, ClassSheetsOnLetter) {
  CheckSet({"letter",
            14,
            31,
            {{15, 15, 16, 6, 0, true},
             {20, 20, 16, 7, 0, true},
             {12, 12, 20, 5, 0, true},
             {15, 15, 24, 5, 0, true},
             {20, 20, 40, 6, 0, true}},
            true});
}

// Grids wide, tall, large and of one cell under the longest title and info
// text, and the longest puzzle name plexary keeps (79 characters).
TEST_F(InspectPrint, EveryShapeUnderTheLongestTextsOnA4) {
  CheckSet({"a4",
            31,
            127,
            {{40, 10, 10, 5, 0, true},
             {10, 40, 10, 5, 0, true},
             {60, 60, 10, 5, 0, true},
             {1, 1, 1, 1, 0, true},
             {15, 15, 20, 5, 79, true},
             {30, 30, 8, 24, 0, true}},
            true});
}

// The largest grid the format holds, one row and one column of 255, and a
// list too long for one page.
TEST_F(InspectPrint, TheLargestGridsOnLetter) {
  CheckSet({"letter",
            30,
            20,
            {{255, 255, 100, 5, 0, true},
             {255, 1, 10, 5, 0, true},
             {1, 255, 10, 5, 0, true},
             {100, 100, 2500, 5, 0, false}},
            true});
}

// As many words as a puzzle can hold: the worksheet's bank at its smallest
// type over as many pages as it needs, each headed as the first.
TEST_F(InspectPrint, AsManyWordsAsAPuzzleHoldsOnA4) {
  CheckSet({"a4", 20, 20, {{255, 255, 65535, 5, 0, false}}, false});
}

namespace {

// The dark pixels of a box of `image` (in points), as a pattern that two
// boxes share only when they look alike in grey.
std::string InkPattern(const CGreyImage& image, const CPdfWord& box) {
  std::string pattern;
  const int left = static_cast<int>(box.m_left * image.m_scale);
  const int right = static_cast<int>(std::ceil(box.m_right * image.m_scale));
  const int top = static_cast<int>(box.m_top * image.m_scale);
  const int bottom = static_cast<int>(std::ceil(box.m_bottom * image.m_scale));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) pattern += image.At(x, y) < 128 ? '#' : '.';
    pattern += '\n';
  }
  return pattern;
}

// How far the swatch around the number at `box` reaches left and right: the
// run of non-white pixels through the middle of its line, in points.
double SwatchWidth(const CGreyImage& image, const CPdfWord& box) {
  const int y = static_cast<int>((box.m_top + box.m_bottom) / 2 * image.m_scale);
  int left = static_cast<int>(box.m_left * image.m_scale);
  int right = static_cast<int>(box.m_right * image.m_scale);
  while (left > 0 && image.At(left - 1, y) < 250) --left;
  while (right + 1 < image.m_width && image.At(right + 1, y) < 250) ++right;
  return (right - left) / image.m_scale;
}

bool IsNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Printed in grey, each word of the key still has a number of its own in
// its swatch and at the start of its stroke, in ink that stands out; a
// word of 24 letters keeps its swatch as wide as the others' and its place
// on its line.
TEST_F(InspectPrint, TheKeysWordsStayApartInGrey) {
  CMadePuzzle puzzle = MakePuzzle({26, 26, 13, 5, 0, true}, 3);
  const std::string longest = puzzle.m_rows[7].substr(1, 24);
  puzzle.m_words.push_back(longest);
  m_scratch.Write("grey.pdb", ConvertSource(m_scratch, "grey.txt",
                                            SourceOf("Grey", "Find them", {puzzle}), {}));
  ASSERT_EQ(0, RunInspectTool({"grey.pdb", "--html", "key.html", "--paper", "a4"}).m_status);
  const fs::path pdf = m_scratch.Path() / "key.pdf";
  m_chromium->Print(m_scratch.Path() / "key.html", pdf);
  const std::vector<CPdfPage> pages = ReadPdf(pdf);
  ASSERT_EQ(1u, pages.size());
  const CPdfPage& page = pages[0];
  const CGreyImage image = RenderGrey(pdf, 1, 150, m_scratch);

  // The list: each word behind its number, the numbers 1, 2, ... in turn.
  const std::set<std::string> words(puzzle.m_words.begin(), puzzle.m_words.end());
  std::vector<const CPdfWord*> swatches;
  std::map<std::string, const CPdfWord*> labels;
  for (std::size_t w = 0; w < page.m_words.size(); ++w) {
    const CPdfWord& word = page.m_words[w];
    if (!IsNumber(word.m_text)) continue;
    if (w + 1 < page.m_words.size() && words.count(page.m_words[w + 1].m_text)) {
      EXPECT_EQ(std::to_string(swatches.size() + 1), word.m_text);
      swatches.push_back(&word);
    } else if (word.m_top > page.m_words[3].m_bottom) {
      labels.emplace(word.m_text, &word);  // a stroke's number, drawn twice
    }
  }
  ASSERT_EQ(puzzle.m_words.size(), swatches.size());
  ASSERT_EQ(puzzle.m_words.size(), labels.size());
  std::set<std::string> patterns;
  for (const CPdfWord* number : swatches) {
    SCOPED_TRACE("swatch " + number->m_text);
    const std::string pattern = InkPattern(image, *number);
    EXPECT_NE(std::string::npos, pattern.find('#')) << "its number shows no ink";
    EXPECT_TRUE(patterns.insert(pattern).second) << "it looks like another one";
    EXPECT_NEAR(SwatchWidth(image, *swatches[0]), SwatchWidth(image, *number), 1.0);
    ASSERT_TRUE(labels.count(number->m_text));
    const std::string label = InkPattern(image, *labels[number->m_text]);
    EXPECT_NE(std::string::npos, label.find('#')) << "the stroke's number shows no ink";
    EXPECT_TRUE(patterns.insert(label + "stroke").second);
  }

  // The long word whole, with its place on the same line.
  const auto at = std::find_if(page.m_words.begin(), page.m_words.end(),
                               [&](const CPdfWord& word) { return word.m_text == longest; });
  ASSERT_NE(page.m_words.end(), at);
  ASSERT_LT(static_cast<std::size_t>(at - page.m_words.begin()) + 5, page.m_words.size());
  EXPECT_EQ("column", (at + 1)->m_text);
  for (auto part = at - 1; part != at + 6; ++part) {
    const double middle = (part->m_top + part->m_bottom) / 2;
    EXPECT_TRUE(middle > at->m_top && middle < at->m_bottom) << part->m_text << " is off the line";
    if (part != at - 1) {
      EXPECT_GT(part->m_left, (part - 1)->m_left) << part->m_text;
    }
  }
}

// The word list's game: every hint numbered with a blank of its word's
// length, the title and the name line on every page, and the answers by
// their numbers on pages of their own at the end.
TEST_F(InspectPrint, TheClueSheetPrintsEveryHintBlankAndAnswer) {
  std::string source = "#title \"Clues\"\n#words\n";
  std::vector<std::pair<std::string, std::string>> clues;  // in the game's order
  const char* const stems[] = {"OX", "CAT", "LAMB", "HORSE", "BEAVER", "OSTRICH", "ELEPHANT"};
  for (const char* stem : stems) {
    for (int i = 0; i < 18; ++i) {
      std::string word = stem;
      word[0] = static_cast<char>('A' + i);
      const std::string hint = "hint " + std::to_string(clues.size() + 1) + " of a word of " +
                               std::to_string(word.size()) + " letters";
      clues.emplace_back(word, hint);
      source += word + "\t" + hint + "\n";
    }
  }
  m_scratch.Write("clues.pdb", ConvertSource(m_scratch, "clues.txt", source, {}));
  ASSERT_EQ(0,
            RunInspectTool({"clues.pdb", "--clues", "clues.html", "--paper", "letter"}).m_status);
  const fs::path pdf = m_scratch.Path() / "clues.pdf";
  m_chromium->Print(m_scratch.Path() / "clues.html", pdf);
  const std::vector<CPdfPage> pages = ReadPdf(pdf);
  ASSERT_LE(3u, pages.size());
  std::string hints;
  std::string answers;
  for (const auto& page : pages) {
    const std::string text = page.Text();
    EXPECT_NEAR(792.0, page.m_height, 0.1);
    const bool answering = text.starts_with("Clues Answers");
    EXPECT_TRUE(answering || text.starts_with("Clues Name: Date:")) << text.substr(0, 100);
    EXPECT_TRUE(answers.empty() || answering) << "a page of clues after the answers";
    (answering ? answers : hints) += text + " ";
    for (const auto& word : page.m_words) {
      EXPECT_GE(word.m_top, kMargin - kGlyphSlack) << word.m_text;
      EXPECT_LE(word.m_bottom, page.m_height - kMargin + kGlyphSlack) << word.m_text;
    }
  }
  std::size_t at = 0;
  std::size_t answerAt = 0;
  for (std::size_t i = 0; i < clues.size(); ++i) {
    const auto& [word, hint] = clues[i];
    std::string blank;
    for (std::size_t k = 0; k < word.size(); ++k) blank += k == 0 ? "_" : " _";
    const std::string clue = std::to_string(i + 1) + ". " + hint + ": " + blank + " ";
    at = hints.find(clue, at);
    EXPECT_NE(std::string::npos, at) << clue;
    answerAt = answers.find(" " + std::to_string(i + 1) + ". " + word + " ", answerAt);
    EXPECT_NE(std::string::npos, answerAt) << word;
    if (at == std::string::npos || answerAt == std::string::npos) break;
  }
  for (std::size_t length = 2; length <= 8; ++length)
    EXPECT_NE(std::string::npos, hints.find("Words of " + std::to_string(length) + " letters"));
}

// On a machine without Chromium the page tests skip, except under CI,
// where they fail: run one of them again with nothing on its PATH.
TEST(InspectBrowserRule, AMissingBrowserFailsUnderCiAndSkipsElsewhere) {
  CScratchDir scratch;
  std::filesystem::create_directory(scratch.Path() / "empty");
  const std::string path = "PATH=" + (scratch.Path() / "empty").string();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=InspectHtmlInBrowser.ScreenshotIsNotBlank";
  const CProgramResult ci = RunProgram("/usr/bin/env", {"-i", path, "CI=true", self, filter});
  EXPECT_EQ(1, ci.m_status) << ci.m_stdout;
  EXPECT_NE(std::string::npos, ci.m_stdout.find("chromium is not installed")) << ci.m_stdout;
  EXPECT_NE(std::string::npos, ci.m_stdout.find("[  FAILED  ] InspectHtmlInBrowser"))
      << ci.m_stdout;
  const CProgramResult required =
      RunProgram("/usr/bin/env", {"-i", path, "PLEXARY_REQUIRE_BROWSER=1", self, filter});
  EXPECT_EQ(1, required.m_status) << required.m_stdout;
  const CProgramResult elsewhere = RunProgram("/usr/bin/env", {"-i", path, self, filter});
  EXPECT_EQ(0, elsewhere.m_status) << elsewhere.m_stdout;
  EXPECT_NE(std::string::npos, elsewhere.m_stdout.find("[  SKIPPED ] InspectHtmlInBrowser"))
      << elsewhere.m_stdout;
}
