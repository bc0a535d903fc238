#include "inspect/html_page.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "inspect/html_text.h"
#include "inspect/palm_date.h"
#include "inspect/palm_text.h"
#include "inspect/print_layout.h"

namespace {

// Behind the pages' common style (BaseStyle).
constexpr std::string_view kStyle = R"(
h2 small { font-weight: normal; color: #666; font-size: .85rem; margin-left: .6em; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: .1rem 1.2rem;
           margin: 0 0 1rem; }
dl.facts dt { color: #666; }
dl.facts dd { margin: 0; }
table.records, table.bucket { border-collapse: collapse; margin: 0 0 1.2rem; }
table.records th, table.records td { padding: .1rem .7rem; text-align: right;
                                     border-bottom: 1px solid #e3e3e3; }
section.puzzle, section.buckets { margin-top: 2.5rem; }
.layout { display: flex; flex-wrap: wrap; gap: 2rem 3rem; align-items: flex-start; }
.board { position: relative; display: inline-block; }
svg.strokes { position: absolute; inset: 0; width: 100%; height: 100%; }
svg.strokes line { stroke-width: .74; stroke-linecap: round; stroke-opacity: .5; }
table.grid { position: relative; border-collapse: collapse;
             font: 700 1.25rem/1 ui-monospace, "DejaVu Sans Mono", monospace; }
table.grid td { width: 2rem; height: 2rem; padding: 0; text-align: center;
                border: 1px solid #d4d4d4; white-space: pre; color: #9a9a9a; }
table.grid td.marked { color: #111; }
ol.words { list-style: none; margin: 0; padding: 0; }
ol.words li { display: flex; align-items: center; gap: .6rem; margin: 0 0 .25rem; }
.swatch { display: inline-block; width: 1.6rem; height: .8rem; border-radius: .4rem;
          opacity: .6; }
.word { font: 700 1rem ui-monospace, "DejaVu Sans Mono", monospace; white-space: pre; }
.where { color: #666; font-size: .85rem; }
table.bucket caption { text-align: left; font-weight: 600; padding: 0 0 .3rem; white-space: nowrap; }
table.bucket th, table.bucket td { text-align: left; padding: .15rem .8rem .15rem 0;
                                   border-bottom: 1px solid #e3e3e3; vertical-align: top; }
table.bucket td.entry-word { font-family: ui-monospace, "DejaVu Sans Mono", monospace;
                             font-weight: 700; white-space: pre; }
table.bucket td.entry-text { white-space: pre-wrap; }
p.none { color: #666; }
p.info { margin: 0 0 1rem; white-space: pre-wrap; }
.print-only { display: none; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
@media print {
  body { margin: 0; }
  section.puzzle, section.buckets { margin-top: 0; break-before: page; }
  section.puzzle { break-inside: avoid; }
  .print-only { display: block; }
  dl.facts, table.records { display: none; }
  .layout { display: block; }
  ol.words { columns: 2; margin-top: 1rem; }
}
)";

std::string Number(std::size_t value) { return std::to_string(value); }

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return Number(count) + " " + std::string(count == 1 ? one : many);
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Neighbouring indexes get hues far apart (the golden angle), so that
// crossing and adjacent words stay distinct however many there are.
std::string WordColour(std::size_t word) {
  const double hue = std::fmod(static_cast<double>(word) * 137.508 + 200.0, 360.0);
  char text[40];
  std::snprintf(text, sizeof text, "hsl(%.0f 75%% 58%%)", hue);
  return text;
}

std::string Coordinate(int cell) { return Number(static_cast<std::size_t>(cell)) + ".5"; }

void AppendSummary(std::string& out, const CDecodedDatabase& database, std::string_view fileName) {
  const CDecodedHeader& header = database.m_header;
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  out += "<header class=\"summary\">\n<h1>" + Escaped(header.m_name) + "</h1>\n";
  // The facts and the record list are for the screen; on paper the info
  // text stands alone under the title.
  out += "<p class=\"info print-only\">" + Escaped(catalogue.m_info) + "</p>\n";
  out += "<div class=\"layout\">\n<dl class=\"facts\">\n";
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

// Each word is a translucent stroke from its first letter to its last,
// drawn under the letters, as on a printed answer key; crossing words mix
// their colours. The cells carry the same marking as data for machines.
void AppendStrokes(std::string& out, const CDecodedPuzzle& puzzle) {
  out += "<svg class=\"strokes\" viewBox=\"0 0 " + Number(puzzle.m_width) + " " +
         Number(puzzle.m_height) + "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">\n";
  for (std::size_t k = 0; k < puzzle.m_placements.size(); ++k) {
    const CDecodedPlacement& p = puzzle.m_placements[k];
    const CCompassStep step = kCompassSteps[p.m_direction];
    const int last = p.m_length - 1;
    out += "<line x1=\"" + Coordinate(p.m_column) + "\" y1=\"" + Coordinate(p.m_row) + "\" x2=\"" +
           Coordinate(p.m_column + last * step.m_column) + "\" y2=\"" +
           Coordinate(p.m_row + last * step.m_row) + "\" stroke=\"" + WordColour(k) + "\"/>\n";
  }
  out += "</svg>\n";
}

void AppendGrid(std::string& out, const CDecodedPuzzle& puzzle) {
  std::vector<std::vector<std::size_t>> wordsAt(puzzle.m_grid.size());
  for (std::size_t k = 0; k < puzzle.m_placements.size(); ++k)
    for (std::size_t cell : PlacementCells(puzzle, puzzle.m_placements[k]))
      wordsAt[cell].push_back(k);
  out += "<div class=\"board\">\n";
  if (!puzzle.m_grid.empty()) AppendStrokes(out, puzzle);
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
  out += "</div>\n";
}

void AppendWordList(std::string& out, const CDecodedPuzzle& puzzle) {
  out += "<ol class=\"words\">\n";
  for (std::size_t k = 0; k < puzzle.m_placements.size(); ++k) {
    const CDecodedPlacement& p = puzzle.m_placements[k];
    const std::string heading(CompassHeading(p.m_direction));
    out += "<li data-word=\"" + Number(k) + "\" data-column=\"" + Number(p.m_column) +
           "\" data-row=\"" + Number(p.m_row) + "\" data-heading=\"" + heading +
           "\" data-length=\"" + Number(p.m_length) +
           "\"><span class=\"swatch\" style=\"background: " + WordColour(k) +
           "\"></span><span class=\"word\">" + Escaped(SpellPlacement(puzzle, p)) +
           "</span><span class=\"where\">" + DescribeCell(p.m_column, p.m_row) + ", " + heading +
           "</span></li>\n";
  }
  out += "</ol>\n";
}

void AppendPuzzle(std::string& out, std::size_t index, const CDecodedPuzzle& puzzle,
                  const std::vector<std::string>& names) {
  out += "<section class=\"puzzle\" id=\"puzzle-" + Number(index + 1) + "\">\n<h2>" +
         PuzzleName(names, index) + "<small>" + Number(puzzle.m_width) + " &times; " +
         Number(puzzle.m_height) + ", " + Plural(puzzle.m_placements.size(), "word", "words") +
         "</small></h2>\n";
  out += "<div class=\"layout\">\n";
  AppendGrid(out, puzzle);
  AppendWordList(out, puzzle);
  out += "</div>\n</section>\n";
}

void AppendBuckets(std::string& out, const std::vector<CDecodedBucket>& buckets) {
  if (buckets.empty()) return;
  out += "<section class=\"buckets\">\n<h2>Word buckets</h2>\n";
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

std::string PuzzleName(const std::vector<std::string>& names, std::size_t index) {
  if (index < names.size()) return Markup(names[index]);
  return "Puzzle " + std::to_string(index + 1);
}

std::string FormatHtmlPage(const CDecodedDatabase& database, std::string_view fileName,
                           const std::vector<std::string>& names) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<title>" + Escaped(database.m_header.m_name) + " &ndash; plexary-inspect</title>\n";
  const auto& puzzles = database.m_catalogue.m_puzzles;
  out +=
      "<style>" + std::string(BaseStyle()) + std::string(kStyle) + PageRule() + "@media print {\n";
  // Two columns of words below each grid.
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    out += PrintGridStyle(puzzles[i], "puzzle-" + Number(i + 1),
                          (puzzles[i].m_placements.size() + 1) / 2);
  out += "}\n</style>\n</head>\n<body>\n";
  AppendSummary(out, database, fileName);
  for (std::size_t i = 0; i < puzzles.size(); ++i) AppendPuzzle(out, i, puzzles[i], names);
  AppendBuckets(out, database.m_buckets);
  out += "</body>\n</html>\n";
  return out;
}
