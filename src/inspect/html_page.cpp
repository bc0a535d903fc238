#include "inspect/html_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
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
table.grid td.marked:hover { position: relative; }
table.grid td.marked:hover::after { content: attr(data-words); position: absolute; left: 50%;
                                    bottom: 100%; transform: translateX(-50%); z-index: 2;
                                    padding: .1em .4em; border-radius: .3em; background: #111;
                                    color: #fff; font: 700 .8rem/1.3 "DejaVu Sans Mono", monospace;
                                    white-space: pre; pointer-events: none; }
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
  table.grid td.marked:hover::after { content: none; }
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

// Only a count of exactly 1 takes the singular, so zero reads "0 words".
std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return Number(count) + " " + std::string(count == 1 ? one : many);
}

// digits is a minimum width, padded with zeros: Hex(10, 4) gives "0x000A". A larger value is
// written in full, not cut.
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

// The swatches' width in ems: as wide as the one of the most digits.
double SwatchEm(const CPuzzleView& puzzle) {
  const double digits = static_cast<double>(Number(puzzle.m_placements.size()).size());
  return digits * kMonospaceEm + kSwatchPaddingEm;
}

void WriteSummary(CTextOutput& out, const CDatabaseView& database, std::string_view fileName) {
  const CDecodedHeader& header = database.m_header;
  const CCatalogueView& catalogue = database.m_catalogue;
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

// "column C, row R, HEADING": where the list says a word lies.
std::string Where(const CDecodedPlacement& placement) {
  return DescribeCell(placement.m_column, placement.m_row) + ", " +
         std::string(CompassHeading(placement.m_direction));
}

// What lays out the sheets of puzzle `index`: no word is spelt for it, so
// that the print rules of every puzzle can go into the page's head before
// the first puzzle is written.
CPuzzleSheets KeySheets(const CDatabaseView& database, std::size_t index,
                        const CPageOptions& options) {
  const CPuzzleView& puzzle = database.m_catalogue.m_puzzles[index];
  CPuzzleSheets sheets;
  sheets.m_sectionId = "puzzle-" + Number(index + 1);
  sheets.m_text.m_title = Escaped(database.m_header.m_name);
  sheets.m_text.m_titlePrintOnly = true;
  sheets.m_text.m_name = PuzzleName(options, index);
  sheets.m_text.m_facts = PuzzleFacts(puzzle.m_width, puzzle.m_height, puzzle.m_placements.size());
  sheets.m_width = puzzle.m_width;
  sheets.m_height = puzzle.m_height;
  sheets.m_items = puzzle.m_placements.size();
  for (const CDecodedPlacement placement : puzzle.m_placements) {
    const double width = static_cast<double>(placement.m_length) * kMonospaceEm +
                         static_cast<double>(Where(placement).size()) * kMonospaceEm * kWhereShare;
    sheets.m_widestEm = std::max(sheets.m_widestEm, width);
  }
  sheets.m_widestEm += SwatchEm(puzzle) * kSwatchShare + kItemGapsEm;
  return sheets;
}

// The number of the word at `placement`, just before its first letter,
// where no other word that starts in that cell can put its own; kept
// inside the grid.
void WriteLabel(CTextOutput& out, const CPuzzleView& puzzle, const CDecodedPlacement& placement,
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
  out += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\">" + shown + "</text>\n";
}

// A puzzle's grid and its list as the answer key shows them. Each cell
// carries the numbers of the words through it, and each word is spelt
// once, in the list: a cell that spelt its words would cost a word's
// length over again for every letter of it.
class CKeyContent final : public CSheetContent {
 public:
  CKeyContent(const CPuzzleView& puzzle, CWordOrder order) : m_puzzle(puzzle) {
    std::vector<CSpelling> words;
    words.reserve(puzzle.m_placements.size());
    for (const CDecodedPlacement placement : puzzle.m_placements)
      words.push_back(SpellingOf(puzzle, placement));
    m_order = OrderWords(words, order);
    m_numbers.resize(m_order.size());
    for (std::size_t place = 0; place < m_order.size(); ++place)
      m_numbers[m_order[place]] = place + 1;
    // Every swatch as wide as the one of the most digits, so that the
    // words stand in line.
    char width[32];
    std::snprintf(width, sizeof width, "%.2fem", SwatchEm(puzzle));
    m_swatchWidth = width;
  }

  void WriteBoard(CTextOutput& out) const override {
    out += "<div class=\"board\">\n";
    if (!m_puzzle.m_grid.empty()) WriteStrokes(out);
    out += "<table class=\"grid\" data-width=\"";
    out.Number(m_puzzle.m_width) += "\" data-height=\"";
    out.Number(m_puzzle.m_height) += "\">\n";
    WriteCells(out);
    out += "</table>\n";
    if (m_puzzle.m_grid.empty()) out += "<p class=\"none\">This puzzle has no grid.</p>\n";
    out += "</div>\n";
  }

  void WriteItems(CTextOutput& out, std::size_t first, std::size_t count) const override {
    for (std::size_t place = first; place < first + count; ++place) {
      const std::size_t k = m_order[place];
      const CDecodedPlacement p = m_puzzle.m_placements[k];
      const std::string heading(CompassHeading(p.m_direction));
      const std::size_t number = place + 1;
      out += "<li data-word=\"";
      out.Number(k) += "\" data-number=\"";
      out.Number(number) += "\" data-column=\"";
      out.Number(p.m_column) += "\" data-row=\"";
      out.Number(p.m_row) += "\" data-heading=\"";
      out += heading;
      out += "\" data-length=\"";
      out.Number(p.m_length) += "\"><span class=\"swatch\" style=\"background: ";
      out += WordColour(number);
      out += "; min-width: ";
      out += m_swatchWidth;
      out += "\">";
      out.Number(number) += "</span><span class=\"word\">";
      const CSpelling word = SpellingOf(m_puzzle, p);
      WriteEscaped(out, word, word.m_length);
      out += "</span><span class=\"where\">";
      out += Where(p);
      out += "</span></li>\n";
    }
  }

 private:
  // Each word is a translucent stroke from its first letter to its last,
  // drawn under the letters, as on a printed answer key; crossing words
  // mix their colours; each carries its number (WriteLabel).
  void WriteStrokes(CTextOutput& out) const {
    out += "<svg class=\"strokes\" viewBox=\"0 0 ";
    out.Number(m_puzzle.m_width) += " ";
    out.Number(m_puzzle.m_height) += "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">\n";
    const CPlacementList& placements = m_puzzle.m_placements;
    for (std::size_t k = 0; k < placements.size(); ++k) {
      const CDecodedPlacement p = placements[k];
      const CCompassStep step = kCompassSteps[p.m_direction];
      const int last = p.m_length - 1;
      out += "<line x1=\"" + Coordinate(p.m_column + 0.5) + "\" y1=\"" + Coordinate(p.m_row + 0.5) +
             "\" x2=\"" + Coordinate(p.m_column + last * step.m_column + 0.5) + "\" y2=\"" +
             Coordinate(p.m_row + last * step.m_row + 0.5) + "\" stroke=\"" +
             WordColour(m_numbers[k]) + "\"/>\n";
    }
    for (std::size_t k = 0; k < placements.size(); ++k)
      WriteLabel(out, m_puzzle, placements[k], m_numbers[k]);
    out += "</svg>\n";
  }

  // A row at a time: the words across a row lie in it as a stretch of
  // cells, every other word has one cell in each row it crosses. Each
  // cell lists its words' numbers from the smallest, as they come in the
  // list.
  void WriteCells(CTextOutput& out) const {
    const std::size_t width = m_puzzle.m_width;
    const std::size_t height = m_puzzle.m_height;
    struct CAcross {
      std::size_t m_first = 0;  // column
      std::size_t m_last = 0;
      std::size_t m_number = 0;
    };
    struct CDown {
      CDecodedPlacement m_placement;
      std::size_t m_number = 0;
    };
    std::vector<std::vector<CAcross>> across(height);
    std::vector<CDown> down;
    for (std::size_t place = 0; place < m_order.size(); ++place) {
      const CDecodedPlacement p = m_puzzle.m_placements[m_order[place]];
      const CCompassStep step = kCompassSteps[p.m_direction];
      // A placement of the grid ends in it.
      const int endColumn = p.m_column + (p.m_length - 1) * step.m_column;
      const auto end = static_cast<std::size_t>(endColumn);
      if (step.m_row == 0 || p.m_length == 1) {
        across[p.m_row].push_back({std::min<std::size_t>(p.m_column, end),
                                   std::max<std::size_t>(p.m_column, end), place + 1});
      } else {
        down.push_back({p, place + 1});
      }
    }
    // The numbers of the words down and diagonal in each cell of the row,
    // cell after cell.
    std::vector<std::size_t> inCell(width + 1);
    std::vector<std::size_t> numbers;
    std::vector<std::pair<std::size_t, std::size_t>> crossing;  // column, number
    for (std::size_t row = 0; row < height; ++row) {
      crossing.clear();
      for (const CDown& word : down) {
        const CDecodedPlacement& p = word.m_placement;
        const CCompassStep step = kCompassSteps[p.m_direction];
        const long i = (static_cast<long>(row) - p.m_row) * step.m_row;
        if (i < 0 || i >= p.m_length) continue;
        crossing.emplace_back(static_cast<std::size_t>(p.m_column + i * step.m_column),
                              word.m_number);
      }
      std::fill(inCell.begin(), inCell.end(), 0);
      for (const auto& [column, number] : crossing) ++inCell[column + 1];
      for (std::size_t column = 0; column < width; ++column) inCell[column + 1] += inCell[column];
      numbers.resize(crossing.size());
      {
        std::vector<std::size_t> next(inCell.begin(), inCell.end() - 1);
        for (const auto& [column, number] : crossing) numbers[next[column]++] = number;
      }
      out += "<tr>";
      for (std::size_t column = 0; column < width; ++column) {
        WriteCell(out, row, column,
                  std::span<const std::size_t>(numbers.data() + inCell[column],
                                               inCell[column + 1] - inCell[column]),
                  across[row]);
      }
      out += "</tr>\n";
    }
  }

  // The cell with the numbers of `down`, and of those of `across` that
  // take it in, merged in order.
  template <typename CAcrossList>
  void WriteCell(CTextOutput& out, std::size_t row, std::size_t column,
                 std::span<const std::size_t> down, const CAcrossList& across) const {
    const std::string_view letter = EscapedByte(m_puzzle.m_grid[row * m_puzzle.m_width + column]);
    auto nextAcross = across.begin();
    const auto skipAcross = [&] {
      while (nextAcross != across.end() &&
             (column < nextAcross->m_first || column > nextAcross->m_last))
        ++nextAcross;
    };
    skipAcross();
    if (down.empty() && nextAcross == across.end()) {
      out += "<td data-words=\"\">";
      out += letter;
      out += "</td>";
      return;
    }
    out += "<td class=\"marked\" data-words=\"";
    bool first = true;
    const auto put = [&](std::size_t number) {
      if (!first) out += ' ';
      first = false;
      out.Number(number);
    };
    std::size_t d = 0;
    while (d < down.size() || nextAcross != across.end()) {
      if (nextAcross == across.end() || (d < down.size() && down[d] < nextAcross->m_number)) {
        put(down[d++]);
      } else {
        put(nextAcross->m_number);
        ++nextAcross;
        skipAcross();
      }
    }
    out += "\">";
    out += letter;
    out += "</td>";
  }

  const CPuzzleView& m_puzzle;
  std::vector<std::size_t> m_order;    // placement indexes in list order
  std::vector<std::size_t> m_numbers;  // of each placement, from 1
  std::string m_swatchWidth;
};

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

void WriteBuckets(CTextOutput& out, const std::vector<CBucketView>& buckets) {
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
    for (const CEntryView& entry : bucket.m_entries) {
      out += "<tr><td class=\"entry-word\">";
      WriteEscaped(out, entry.m_word);
      out += "</td><td class=\"entry-text\">";
      WriteEscaped(out, entry.m_text);
      out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  if (!empty.empty())
    out += "<p class=\"none\">No words of these lengths (empty buckets): " + empty + ".</p>\n";
  out += "</section>\n";
}

}  // namespace

void WriteHtmlPage(CTextOutput& out, const CDatabaseView& database, std::string_view fileName,
                   const CPageOptions& options) {
  const auto& puzzles = database.m_catalogue.m_puzzles;
  out += DocumentHead(Escaped(database.m_header.m_name) + " &ndash; plexary-inspect");
  out += BaseStyle();
  out += kStyle;
  out += SheetPrintStyle(options.m_paper);
  out += "@media print {\n";
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    const CPuzzleSheets sheets = KeySheets(database, i, options);
    out += PuzzlePrintRules(sheets, options.m_paper);
    out += PrintedLabelStyle(sheets, options.m_paper);
  }
  out += "}\n";
  out += kHeadEnd;
  WriteSummary(out, database, fileName);
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    WritePuzzleSheets(out, KeySheets(database, i, options),
                      CKeyContent(puzzles[i], options.m_wordOrder), options.m_paper);
  WriteBuckets(out, database.m_buckets);
  out += kDocumentEnd;
}

std::string FormatHtmlPage(const CDatabaseView& database, std::string_view fileName,
                           const CPageOptions& options) {
  return TextOf([&](CTextOutput& out) { WriteHtmlPage(out, database, fileName, options); });
}
