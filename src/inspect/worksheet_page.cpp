#include "inspect/worksheet_page.h"

#include "inspect/html_page.h"
#include "inspect/html_text.h"
#include "inspect/print_layout.h"

namespace {

// Behind the pages' common style (BaseStyle).
constexpr std::string_view kStyle = R"(
p.info { margin: 0 0 1.2rem; white-space: pre-wrap; }
section.puzzle { margin-top: 2rem; }
.layout { display: flex; flex-wrap: wrap; gap: 2rem 3rem; align-items: flex-start; }
.board { display: inline-block; }
table.grid { border-collapse: collapse;
             font: 700 1.25rem/1 ui-monospace, "DejaVu Sans Mono", monospace; }
table.grid td { width: 2rem; height: 2rem; padding: 0; text-align: center;
                border: 1px solid #bdbdbd; white-space: pre; color: #111; }
ol.words { list-style: none; margin: 0; padding: 0; }
ol.words li { margin: 0 0 .25rem; }
.word { font: 700 1rem ui-monospace, "DejaVu Sans Mono", monospace; white-space: pre; }
@media print {
  body { margin: 0; }
  section.puzzle { margin-top: 0; break-inside: avoid; }
  section.puzzle + section.puzzle { break-before: page; }
  .layout { display: block; }
  ol.words { columns: 4; margin-top: 1rem; }
  .word { font-size: 13pt; }
}
)";

// Four columns of words below each grid on paper.
constexpr std::size_t kPrintedColumns = 4;

std::string Number(std::size_t value) { return std::to_string(value); }

void AppendGrid(std::string& out, const CDecodedPuzzle& puzzle) {
  out += "<div class=\"board\">\n<table class=\"grid\" data-width=\"" + Number(puzzle.m_width) +
         "\" data-height=\"" + Number(puzzle.m_height) + "\">\n";
  for (std::size_t row = 0; row < puzzle.m_height; ++row) {
    out += "<tr>";
    for (std::size_t column = 0; column < puzzle.m_width; ++column)
      out += "<td>" + Escaped(puzzle.m_grid.substr(row * puzzle.m_width + column, 1)) + "</td>";
    out += "</tr>\n";
  }
  out += "</table>\n</div>\n";
}

void AppendPuzzle(std::string& out, std::size_t index, const CDecodedPuzzle& puzzle,
                  const std::vector<std::string>& names) {
  out += "<section class=\"puzzle\" id=\"puzzle-" + Number(index + 1) + "\">\n<h2>" +
         PuzzleName(names, index) + "</h2>\n<div class=\"layout\">\n";
  AppendGrid(out, puzzle);
  out += "<ol class=\"words\">\n";
  for (const CDecodedPlacement& placement : puzzle.m_placements)
    out +=
        "<li><span class=\"word\">" + Escaped(SpellPlacement(puzzle, placement)) + "</span></li>\n";
  out += "</ol>\n</div>\n</section>\n";
}

}  // namespace

std::string FormatWorksheetPage(const CDecodedDatabase& database,
                                const std::vector<std::string>& names) {
  const auto& puzzles = database.m_catalogue.m_puzzles;
  std::string out(kPageStart);
  out += "<title>" + Escaped(database.m_header.m_name) + "</title>\n";
  out +=
      "<style>" + std::string(BaseStyle()) + std::string(kStyle) + PageRule() + "@media print {\n";
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    out += PrintGridStyle(puzzles[i], "puzzle-" + Number(i + 1),
                          (puzzles[i].m_placements.size() + kPrintedColumns - 1) / kPrintedColumns);
  out += "}\n</style>\n</head>\n<body>\n<header class=\"sheet\">\n<h1>" +
         Escaped(database.m_header.m_name) + "</h1>\n";
  if (!database.m_catalogue.m_info.empty())
    out += "<p class=\"info\">" + Escaped(database.m_catalogue.m_info) + "</p>\n";
  out += "</header>\n";
  for (std::size_t i = 0; i < puzzles.size(); ++i) AppendPuzzle(out, i, puzzles[i], names);
  out += "</body>\n</html>\n";
  return out;
}
