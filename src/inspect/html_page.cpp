#include "inspect/html_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "inspect/html_text.h"
#include "inspect/palm_date.h"
#include "inspect/palm_text.h"
#include "inspect/print_layout.h"
#include "inspect/print_style.h"
#include "inspect/sheet_markup.h"
#include "inspect/word_order.h"

namespace {

// Behind the pages' common style (BaseStyle).
constexpr std::string_view kStyle = R"(
dl.facts { display: grid; grid-template-columns: max-content auto; gap: .1rem 1.2rem;
           margin: 0 0 1rem; }
dl.facts dt { color: #666; }
dl.facts dd { margin: 0; }
table.records, table.bucket { border-collapse: collapse; margin: 0 0 1.2rem; }
table.records th, table.records td { padding: .1rem .7rem; text-align: right;
                                     border-bottom: 1px solid #e3e3e3; }
section.buckets { margin-top: 2.5rem; }
.layout { display: flex; flex-wrap: wrap; gap: 2rem 3rem; align-items: flex-start; }
svg.strokes { position: absolute; inset: 0; width: 100%; height: 100%; overflow: visible; }
svg.strokes line { stroke-width: .74; stroke-linecap: round; stroke-opacity: .5; }
svg.strokes text { font: 700 .36px "DejaVu Sans Mono", monospace; fill: #000;
                   text-anchor: middle; dominant-baseline: central;
                   paint-order: stroke; stroke: #fff; stroke-width: .08px; }
table.grid { position: relative; }
table.grid td { color: #9a9a9a; border-color: #d4d4d4; }
table.grid td.marked { color: #111; }
ol.words li { display: flex; align-items: center; gap: .5em; }
.swatch { flex: none; box-sizing: border-box; display: inline-block; padding: 0 .4em;
          border-radius: .65em; font: 700 .8em/1.3 "DejaVu Sans Mono", monospace;
          text-align: center; color: #000; }
.word, .where { flex: none; }
.where { color: #555; font-size: .85rem; white-space: pre; }
table.bucket caption { text-align: left; font-weight: 600; padding: 0 0 .3rem; white-space: nowrap; }
table.bucket th, table.bucket td { text-align: left; padding: .15rem .8rem .15rem 0;
                                   border-bottom: 1px solid #e3e3e3; vertical-align: top; }
table.bucket td.entry-word { font-family: ui-monospace, "DejaVu Sans Mono", monospace;
                             font-weight: 700; white-space: pre; }
table.bucket td.entry-text { white-space: pre-wrap; }
p.info { margin: 0 0 1rem; }
@media print {
  ol.words li { gap: .5em; }
  .where { font: .85em "DejaVu Sans Mono", monospace; }
}
)";

// The list item's parts besides the word and its place, in ems of the
// list's type: the two gaps, the swatch's padding, and the shares of the
// swatch's digits and of the place's letters.
constexpr double kItemGapsEm = 1.0;
constexpr double kSwatchPaddingEm = 0.8;
constexpr double kSwatchShare = 0.8;
constexpr double kWhereShare = 0.85;
// The type of a stroke's number, in cells (the style's font-size), and
// its largest size on paper, in millimetres.
constexpr double kLabelSize = 0.36;
constexpr double kLargestPrintedLabel = 3.5;
constexpr double kLabelRim = 0.22;

std::string Number(std::size_t value) { return std::to_string(value); }

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return Number(count) + " " + std::string(count == 1 ? one : many);
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Neighbouring numbers get hues far apart (the golden angle), so that
// crossing and adjacent words stay distinct however many there are.
std::string WordColour(std::size_t number) {
  const double hue = std::fmod(static_cast<double>(number) * 137.508 + 200.0, 360.0);
  char text[40];
  std::snprintf(text, sizeof text, "hsl(%.0f 75%% 62%%)", hue);
  return text;
}

std::string Coordinate(double cell) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", cell);
  return text;
}

void AppendSummary(std::string& out, const CDecodedDatabase& database, std::string_view fileName) {
  const CDecodedHeader& header = database.m_header;
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  // On paper the title heads each puzzle's page; only a database without
  // puzzles prints its summary.
  out += catalogue.m_puzzles.empty() ? "<header class=\"summary\">\n"
                                     : "<header class=\"summary screen-only\">\n";
  out += "<h1>" + Escaped(header.m_name) + "</h1>\n";
  if (catalogue.m_puzzles.empty())
    out += "<p class=\"info print-only\">" + Escaped(catalogue.m_info) +
           "</p>\n<p class=\"none print-only\">This database holds no puzzles.</p>\n";
  out += "<div class=\"layout screen-only\">\n<dl class=\"facts\">\n";
  const auto fact = [&out](std::string_view term, const std::string& value) {
    out += "<dt>" + std::string(term) + "</dt><dd>" + value + "</dd>\n";
  };
  fact("File", Markup(fileName) + ", " + Plural(database.m_fileSize, "byte", "bytes"));
  fact("Type and creator", Escaped(header.m_type) + ", " + Escaped(header.m_creator));
  fact("Attributes", Hex(header.m_attributes, 4) + ", version " + Number(header.m_version) +
                         ", modification number " + Number(header.m_modificationNumber));
  fact("Created", FormatPalmDate(header.m_creationDate));
  fact("Modified", FormatPalmDate(header.m_modificationDate));
  fact("Backed up", FormatPalmDate(header.m_backupDate));
  fact("Info", Escaped(catalogue.m_info));
  fact("Puzzles", Number(catalogue.m_puzzleCount));
  fact("Words", Number(catalogue.m_wordCount));
  out +=
      "</dl>\n<table class=\"records\">\n<thead><tr><th>Record</th><th>Offset</th>"
      "<th>Size</th><th>Attributes</th><th>Unique ID</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < database.m_records.size(); ++i) {
    const CDecodedRecord& record = database.m_records[i];
    out += "<tr><td>" + Number(i) + "</td><td>" + Number(record.m_offset) + "</td><td>" +
           Number(record.m_size) + "</td><td>" + Hex(record.m_attributes, 2) + "</td><td>" +
           Number(record.m_uniqueId) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n</header>\n";
}

// A puzzle's words as the list shows them: numbers[k] is the number of
// placement k, from 1, in list order.
struct CKeyWords {
  std::vector<std::size_t> m_order;  // placement indexes in list order
  std::vector<std::size_t> m_numbers;
};

CKeyWords KeyWords(const CDecodedPuzzle& puzzle, CWordOrder order) {
  std::vector<std::string> words;
  for (const auto& placement : puzzle.m_placements)
    words.push_back(SpellPlacement(puzzle, placement));
  CKeyWords key{OrderWords(words, order), std::vector<std::size_t>(words.size())};
  for (std::size_t place = 0; place < key.m_order.size(); ++place)
    key.m_numbers[key.m_order[place]] = place + 1;
  return key;
}

// The number of the word at `placement`, just before its first letter,
// where no other word that starts in that cell can put its own; kept
// inside the grid.
std::string Label(const CDecodedPuzzle& puzzle, const CDecodedPlacement& placement,
                  std::size_t number) {
  const std::string shown = Number(number);
  const CCompassStep step = kCompassSteps[placement.m_direction];
  const double back = 0.38 / std::hypot(step.m_column, step.m_row);
  const double halfWidth = 0.5 * kLabelSize * kMonospaceEm * static_cast<double>(shown.size());
  const auto inside = [](double at, double edge, double cells) {
    return std::clamp(at, edge, cells - edge);
  };
  const double x =
      inside(placement.m_column + 0.5 - back * step.m_column, halfWidth, puzzle.m_width);
  const double y =
      inside(placement.m_row + 0.5 - back * step.m_row, 0.5 * kLabelSize, puzzle.m_height);
  return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\">" + shown + "</text>\n";
}

// Each word is a translucent stroke from its first letter to its last,
// drawn under the letters, as on a printed answer key; crossing words mix
// their colours; each carries its number (Label).
void AppendStrokes(std::string& out, const CDecodedPuzzle& puzzle, const CKeyWords& words) {
  out += "<svg class=\"strokes\" viewBox=\"0 0 " + Number(puzzle.m_width) + " " +
         Number(puzzle.m_height) + "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">\n";
  std::string labels;
  for (std::size_t k = 0; k < puzzle.m_placements.size(); ++k) {
    const CDecodedPlacement& p = puzzle.m_placements[k];
    const CCompassStep step = kCompassSteps[p.m_direction];
    const int last = p.m_length - 1;
    const std::size_t number = words.m_numbers[k];
    out += "<line x1=\"" + Coordinate(p.m_column + 0.5) + "\" y1=\"" + Coordinate(p.m_row + 0.5) +
           "\" x2=\"" + Coordinate(p.m_column + last * step.m_column + 0.5) + "\" y2=\"" +
           Coordinate(p.m_row + last * step.m_row + 0.5) + "\" stroke=\"" + WordColour(number) +
           "\"/>\n";
    labels += Label(puzzle, p, number);
  }
  out += labels + "</svg>\n";
}

std::string Board(const CDecodedPuzzle& puzzle, const CKeyWords& words) {
  std::vector<std::vector<std::size_t>> wordsAt(puzzle.m_grid.size());
  for (std::size_t k = 0; k < puzzle.m_placements.size(); ++k)
    for (std::size_t cell : PlacementCells(puzzle, puzzle.m_placements[k]))
      wordsAt[cell].push_back(k);
  std::string out = "<div class=\"board\">\n";
  if (!puzzle.m_grid.empty()) AppendStrokes(out, puzzle, words);
  out += "<table class=\"grid\" data-width=\"" + Number(puzzle.m_width) + "\" data-height=\"" +
         Number(puzzle.m_height) + "\">\n";
  for (std::size_t row = 0; row < puzzle.m_height; ++row) {
    out += "<tr>";
    for (std::size_t column = 0; column < puzzle.m_width; ++column) {
      const std::size_t cell = row * puzzle.m_width + column;
      const std::string letter = Escaped(puzzle.m_grid.substr(cell, 1));
      std::string list;
      std::string names;
      for (std::size_t k : wordsAt[cell]) {
        if (!list.empty()) list += ' ', names += ", ";
        list += Number(k);
        names += Escaped(SpellPlacement(puzzle, puzzle.m_placements[k]));
      }
      if (list.empty()) {
        out += "<td data-words=\"\">" + letter + "</td>";
      } else {
        out += "<td class=\"marked\" data-words=\"" + list + "\" title=\"" + names + "\">" +
               letter + "</td>";
      }
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
  if (puzzle.m_grid.empty()) out += "<p class=\"none\">This puzzle has no grid.</p>\n";
  return out + "</div>\n";
}

// The list item of placement k and its width in ems.
std::pair<std::string, double> Item(const CDecodedPuzzle& puzzle, std::size_t k,
                                    const CKeyWords& words, const std::string& swatchWidth) {
  const CDecodedPlacement& p = puzzle.m_placements[k];
  const std::string heading(CompassHeading(p.m_direction));
  const std::string where = DescribeCell(p.m_column, p.m_row) + ", " + heading;
  const std::size_t number = words.m_numbers[k];
  std::string item = "<li data-word=\"" + Number(k) + "\" data-number=\"" + Number(number) +
                     "\" data-column=\"" + Number(p.m_column) + "\" data-row=\"" + Number(p.m_row) +
                     "\" data-heading=\"" + heading + "\" data-length=\"" + Number(p.m_length) +
                     "\"><span class=\"swatch\" style=\"background: " + WordColour(number) +
                     "; min-width: " + swatchWidth + "\">" + Number(number) +
                     "</span><span class=\"word\">" + Escaped(SpellPlacement(puzzle, p)) +
                     "</span><span class=\"where\">" + where + "</span></li>\n";
  const double width = static_cast<double>(p.m_length) * kMonospaceEm +
                       static_cast<double>(where.size()) * kMonospaceEm * kWhereShare;
  return {std::move(item), width};
}

CPuzzleSheets PuzzleSheets(const CDecodedDatabase& database, std::size_t index,
                           const CPageOptions& options) {
  const CDecodedPuzzle& puzzle = database.m_catalogue.m_puzzles[index];
  const CKeyWords words = KeyWords(puzzle, options.m_wordOrder);
  CPuzzleSheets sheets;
  sheets.m_sectionId = "puzzle-" + Number(index + 1);
  sheets.m_text.m_title = Escaped(database.m_header.m_name);
  sheets.m_text.m_titlePrintOnly = true;
  sheets.m_text.m_name = PuzzleName(options, index);
  sheets.m_text.m_facts = PuzzleFacts(puzzle.m_width, puzzle.m_height, puzzle.m_placements.size());
  sheets.m_board = Board(puzzle, words);
  sheets.m_width = puzzle.m_width;
  sheets.m_height = puzzle.m_height;
  // Every swatch as wide as the one of the most digits, so that the words
  // stand in line.
  const double digits = static_cast<double>(Number(puzzle.m_placements.size()).size());
  const double swatchEm = digits * kMonospaceEm + kSwatchPaddingEm;
  char swatchWidth[32];
  std::snprintf(swatchWidth, sizeof swatchWidth, "%.2fem", swatchEm);
  for (std::size_t k : words.m_order) {
    auto [item, width] = Item(puzzle, k, words, swatchWidth);
    sheets.m_items.push_back(std::move(item));
    sheets.m_widestEm = std::max(sheets.m_widestEm, width);
  }
  sheets.m_widestEm += swatchEm * kSwatchShare + kItemGapsEm;
  return sheets;
}

// A stroke's number as large on paper as in a small grid's cell, not more:
// in a grid of a few large cells it would cover the letters.
std::string PrintedLabelStyle(const CPuzzleSheets& sheets, CPaper paper) {
  const double cell = EstimateSheetCell(sheets, paper);
  if (cell * kLabelSize <= kLargestPrintedLabel) return "";
  // The white rim round the digits keeps its share of their size.
  const double size = kLargestPrintedLabel / cell;
  char rule[96];
  std::snprintf(rule, sizeof rule,
                " svg.strokes text { font-size: %.4fpx; stroke-width: %.4fpx; }\n", size,
                size * kLabelRim);
  return "#" + sheets.m_sectionId + rule;
}

void AppendBuckets(std::string& out, const std::vector<CDecodedBucket>& buckets) {
  if (buckets.empty()) return;
  out += "<section class=\"buckets screen-only\">\n<h2>Word buckets</h2>\n";
  std::string empty;
  for (const auto& bucket : buckets) {
    if (bucket.m_entries.empty()) {
      empty += (empty.empty() ? "" : ", ") + Number(bucket.m_wordLength);
      continue;
    }
    out += "<table class=\"bucket\" data-length=\"" + Number(bucket.m_wordLength) +
           "\">\n<caption>Words of " + Plural(bucket.m_wordLength, "letter", "letters") +
           " (record " + Number(bucket.m_wordLength) +
           "): " + Plural(bucket.m_entries.size(), "word", "words") +
           "</caption>\n<thead><tr><th>Word</th><th>Text</th></tr></thead>\n<tbody>\n";
    for (const auto& entry : bucket.m_entries) {
      out += "<tr><td class=\"entry-word\">" + Escaped(entry.m_word) +
             "</td><td class=\"entry-text\">" + Escaped(entry.m_text) + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  if (!empty.empty())
    out += "<p class=\"none\">No words of these lengths (empty buckets): " + empty + ".</p>\n";
  out += "</section>\n";
}

}  // namespace

std::string FormatHtmlPage(const CDecodedDatabase& database, std::string_view fileName,
                           const CPageOptions& options) {
  std::string body;
  AppendSummary(body, database, fileName);
  std::string print;
  const auto& puzzles = database.m_catalogue.m_puzzles;
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const CPuzzleSheets sheets = PuzzleSheets(database, i, options);
    print += AppendPuzzleSheets(body, sheets, options.m_paper) +
             PrintedLabelStyle(sheets, options.m_paper);
  }
  AppendBuckets(body, database.m_buckets);
  const std::string style = std::string(BaseStyle()) + std::string(kStyle) +
                            SheetPrintStyle(options.m_paper) + "@media print {\n" + print + "}\n";
  return DocumentStart(Escaped(database.m_header.m_name) + " &ndash; plexary-inspect", style) +
         body + std::string(kDocumentEnd);
}
