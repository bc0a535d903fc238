/*
 * Turns a decoded database into one HTML page of worksheets. It goes over the puzzles twice: once
 * inside the style block for each puzzle's print rules, and once in the body for the sheets
 * themselves. Both passes build the same sheet description from the same index and options, so the
 * rules and the sections they apply to agree on id and measurements. The sheet writer gets a
 * content object that supplies the board and any run of the word bank.
 */
#include "inspect/worksheet_page.h"

#include <algorithm>

#include "inspect/html_text.h"
#include "inspect/print_style.h"
#include "inspect/sheet_markup.h"
#include "inspect/word_order.h"

namespace {

std::string Number(std::size_t value) { return std::to_string(value); }

// A puzzle's grid without marks, and its word bank in the options' order.
class CWorksheetContent final : public CSheetContent {
 public:
  // The spellings stay in placement order and only m_order is sorted: for PEAR, APPLE listed
  // alphabetically it holds 1, 0. The puzzle is kept by reference and must outlive this object.
  CWorksheetContent(const CPuzzleView& puzzle, CWordOrder order) : m_puzzle(puzzle) {
    m_words.reserve(puzzle.m_placements.size());
    for (const CDecodedPlacement placement : puzzle.m_placements)
      m_words.push_back(SpellingOf(puzzle, placement));
    m_order = OrderWords(m_words, order);
  }

  void WriteBoard(CTextOutput& out) const override {
    out += "<div class=\"board\">\n<table class=\"grid\" data-width=\"";
    out.Number(m_puzzle.m_width) += "\" data-height=\"";
    out.Number(m_puzzle.m_height) += "\">\n";
    for (std::size_t row = 0; row < m_puzzle.m_height; ++row) {
      out += "<tr>";
      for (std::size_t column = 0; column < m_puzzle.m_width; ++column) {
        out += "<td>";
        // The grid is one string, row after row: in a grid 10 wide, row 2, column 3 is byte 23.
        out += EscapedByte(m_puzzle.m_grid[row * m_puzzle.m_width + column]);
        out += "</td>";
      }
      out += "</tr>\n";
    }
    out += "</table>\n";
    if (m_puzzle.m_grid.empty()) out += "<p class=\"none\">This puzzle has no grid.</p>\n";
    out += "</div>\n";
  }

  void WriteItems(CTextOutput& out, std::size_t first, std::size_t count) const override {
    // `first` and `count` are places in the listed order, not placement indexes, and first + count
    // must not exceed the number of words.
    for (std::size_t place = first; place < first + count; ++place) {
      const CSpelling& word = m_words[m_order[place]];
      out += "<li><span class=\"word\">";
      WriteEscaped(out, word, word.m_length);
      out += "</span></li>\n";
    }
  }

 private:
  const CPuzzleView& m_puzzle;
  std::vector<CSpelling> m_words;
  std::vector<std::size_t> m_order;
};

CPuzzleSheets WorksheetSheets(const CDatabaseView& database, std::size_t index,
                              const CPageOptions& options) {
  const CPuzzleView& puzzle = database.m_catalogue.m_puzzles[index];
  CPuzzleSheets sheets;
  // Ids count from 1, so index 0 becomes "puzzle-1".
  sheets.m_sectionId = "puzzle-" + Number(index + 1);
  sheets.m_text.m_title = Escaped(database.m_header.m_name);
  sheets.m_text.m_nameLine = true;
  sheets.m_text.m_name = PuzzleName(options, index);
  sheets.m_text.m_facts = PuzzleFacts(puzzle.m_width, puzzle.m_height, puzzle.m_placements.size());
  sheets.m_text.m_info = Escaped(database.m_catalogue.m_info);
  sheets.m_width = puzzle.m_width;
  sheets.m_height = puzzle.m_height;
  sheets.m_items = puzzle.m_placements.size();
  // The longest word sets the width, measured by its letters before escaping, so an escaped
  // character still counts as one.
  for (const CDecodedPlacement placement : puzzle.m_placements)
    sheets.m_widestEm =
        std::max(sheets.m_widestEm, static_cast<double>(placement.m_length) * kMonospaceEm);
  return sheets;
}

}  // namespace

void WriteWorksheetPage(CTextOutput& out, const CDatabaseView& database,
                        const CPageOptions& options) {
  const auto& puzzles = database.m_catalogue.m_puzzles;
  out += DocumentHead(Escaped(database.m_header.m_name));
  out += BaseStyle();
  out += SheetPrintStyle(options.m_paper);
  out += "@media print {\n";
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    out += PuzzlePrintRules(WorksheetSheets(database, i, options), options.m_paper);
  out += "}\n";
  out += kHeadEnd;
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    WritePuzzleSheets(out, WorksheetSheets(database, i, options),
                      CWorksheetContent(puzzles[i], options.m_wordOrder), options.m_paper);
  // With no puzzles no sheet is written to carry the title, so it is put here.
  if (puzzles.empty())
    out += "<p class=\"set-title\">" + Escaped(database.m_header.m_name) +
           "</p>\n<p class=\"none\">This database holds no puzzles.</p>\n";
  out += kDocumentEnd;
}

std::string FormatWorksheetPage(const CDatabaseView& database, const CPageOptions& options) {
  return TextOf([&](CTextOutput& out) { WriteWorksheetPage(out, database, options); });
}
