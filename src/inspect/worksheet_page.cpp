#include "inspect/worksheet_page.h"

#include <algorithm>

#include "inspect/html_text.h"
#include "inspect/print_style.h"
#include "inspect/sheet_markup.h"
#include "inspect/word_order.h"

namespace {

std::string Number(std::size_t value) { return std::to_string(value); }

std::string Grid(const CDecodedPuzzle& puzzle) {
  std::string out = "<div class=\"board\">\n<table class=\"grid\" data-width=\"" +
                    Number(puzzle.m_width) + "\" data-height=\"" + Number(puzzle.m_height) +
                    "\">\n";
  for (std::size_t row = 0; row < puzzle.m_height; ++row) {
    out += "<tr>";
    for (std::size_t column = 0; column < puzzle.m_width; ++column)
      out += "<td>" + Escaped(puzzle.m_grid.substr(row * puzzle.m_width + column, 1)) + "</td>";
    out += "</tr>\n";
  }
  out += "</table>\n";
  if (puzzle.m_grid.empty()) out += "<p class=\"none\">This puzzle has no grid.</p>\n";
  return out + "</div>\n";
}

CPuzzleSheets PuzzleSheets(const CDecodedDatabase& database, std::size_t index,
                           const CPageOptions& options) {
  const CDecodedPuzzle& puzzle = database.m_catalogue.m_puzzles[index];
  CPuzzleSheets sheets;
  sheets.m_sectionId = "puzzle-" + Number(index + 1);
  sheets.m_text.m_title = Escaped(database.m_header.m_name);
  sheets.m_text.m_nameLine = true;
  sheets.m_text.m_name = PuzzleName(options, index);
  sheets.m_text.m_facts = PuzzleFacts(puzzle.m_width, puzzle.m_height, puzzle.m_placements.size());
  sheets.m_text.m_info = Escaped(database.m_catalogue.m_info);
  sheets.m_board = Grid(puzzle);
  sheets.m_width = puzzle.m_width;
  sheets.m_height = puzzle.m_height;
  std::vector<std::string> words;
  for (const CDecodedPlacement& placement : puzzle.m_placements)
    words.push_back(SpellPlacement(puzzle, placement));
  for (std::size_t k : OrderWords(words, options.m_wordOrder)) {
    sheets.m_items.push_back("<li><span class=\"word\">" + Escaped(words[k]) + "</span></li>\n");
    sheets.m_widestEm =
        std::max(sheets.m_widestEm, static_cast<double>(words[k].size()) * kMonospaceEm);
  }
  return sheets;
}

}  // namespace

std::string FormatWorksheetPage(const CDecodedDatabase& database, const CPageOptions& options) {
  std::string body;
  std::string print;
  const auto& puzzles = database.m_catalogue.m_puzzles;
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    print += AppendPuzzleSheets(body, PuzzleSheets(database, i, options), options.m_paper);
  if (puzzles.empty())
    body += "<p class=\"set-title\">" + Escaped(database.m_header.m_name) +
            "</p>\n<p class=\"none\">This database holds no puzzles.</p>\n";
  const std::string style = std::string(BaseStyle()) + SheetPrintStyle(options.m_paper) +
                            "@media print {\n" + print + "}\n";
  return DocumentStart(Escaped(database.m_header.m_name), style) + body + std::string(kDocumentEnd);
}
