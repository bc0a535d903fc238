/*
 * Builds the CSS of the printable pages as plain strings. BaseStyle is fixed text, SheetPrintStyle
 * varies with the paper alone, and PuzzlePrintStyle adds what differs from puzzle to puzzle. The
 * parts meet in custom properties: the shared print rules size the grid's rows and letters by
 * --cell, which the puzzle's rules set, and the list by --rows and --columns, which the list's own
 * style attribute carries. Lengths shared with the height estimate come from print_layout.h, so a
 * change there moves both.
 */
#include "inspect/print_style.h"

#include <cstdio>

namespace {

// Below this cell size in millimetres the lines between cells would take
// more of the print than the letters.
constexpr double kLinedCell = 3.0;
// The letter's height in a cell, with and without lines around it.
constexpr double kLetterShare = 0.55;
constexpr double kDenseLetterShare = 0.7;

// Two decimals are plenty for print. The decimal sign follows the C library's numeric locale, and
// CSS needs a point, as the "C" locale gives.
std::string Figure(double value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", value, unit);
  return text;
}

std::string Millimetres(double value) { return Figure(value, "mm"); }
std::string Points(double value) { return Figure(value, "pt"); }
std::string Plain(double value) { return Figure(value, ""); }

}  // namespace

std::string_view BaseStyle() {
  // Static storage keeps the returned view valid after the call. On screen the head of a further
  // sheet is hidden, so the list seems to run on; the print rules repeat the selector ".sheet.more
  // .sheet-head" to show it again, because ".sheet-head" alone is less specific and would lose.
  static constexpr std::string_view kBase = R"(
:root { color-scheme: light; }
body { font: 15px/1.45 system-ui, -apple-system, "Segoe UI", "DejaVu Sans", sans-serif;
       color: #1d1d1f; background: #fff; margin: 2rem; }
h1, .set-title { font-size: 1.7rem; font-weight: 700; margin: 0 0 .4rem; }
h2, .continued { font-size: 1.3rem; font-weight: 700; margin: 0 0 .4rem; }
h2 small, .continued small { font-weight: normal; color: #555; font-size: .8em; margin-left: .6em; }
p.info { margin: .2rem 0 0; white-space: pre-wrap; }
.name-line { margin: .3rem 0 .6rem; }
.name-line .line { display: inline-block; width: 16em; border-bottom: 1px solid #444;
                   margin: 0 1.5em 0 .4em; }
.name-line .line.short { width: 8em; }
section.puzzle { margin-top: 2.5rem; }
.sheet { display: flex; flex-wrap: wrap; gap: 1rem 3rem; align-items: flex-start; }
.sheet-head { flex: 1 0 100%; }
.sheet.more .sheet-head { display: none; }
.board { position: relative; display: inline-block; }
table.grid { border-collapse: collapse;
             font: 700 1.25rem/1 ui-monospace, "DejaVu Sans Mono", monospace; }
table.grid td { width: 2rem; height: 2rem; padding: 0; text-align: center;
                border: 1px solid #bdbdbd; white-space: pre; color: #111; }
ol.words { list-style: none; margin: 0; padding: 0; }
ol.words li { margin: 0 0 .25rem; white-space: pre; }
.word { font: 700 1rem ui-monospace, "DejaVu Sans Mono", monospace; white-space: pre; }
p.none { color: #666; }
.print-only { display: none; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
)";
  return kBase;
}

std::string PageRule(CPaper paper) {
  // For A4 this gives "@page { size: A4; margin: 12.00mm; }".
  return "@page { size: " + std::string(SizeOf(paper).m_cssName) +
         "; margin: " + Millimetres(kPageMargin) + "; }\n";
}

std::string TypeSize(double points, double leading) {
  return Points(points) + "/" + Plain(leading);
}

// Many of these rules have the same specificity as those of BaseStyle, so they must come after it
// in the page to win. The sheet undoes the screen's wrapping and gap, since a gap would take
// height that the estimate does not count. The room takes what the head and the list leave, and as
// a size container it does not depend on its content, so the grid can be sized from it without a
// circle.
std::string SheetPrintStyle(CPaper paper) {
  // For A4 the height is 297 - 2 * 12 - 1.5 = 271.5 mm.
  const CPageBox box = ContentBox(paper);
  // Registered as an inherited length, --cell is worked out once on the table and reaches the
  // cells as a finished length; 0px holds wherever no puzzle rule sets it.
  return PageRule(paper) +
         "@property --cell { syntax: \"<length>\"; inherits: true; initial-value: 0px; }\n"
         "@media print {\n"
         "body { margin: 0; }\n"
         ".screen-only { display: none !important; }\n"
         ".print-only { display: block; }\n"
         "section.puzzle { margin: 0; }\n"
         ".sheet { height: " +
         Millimetres(box.m_height) +
         "; display: flex; flex-direction: column; flex-wrap: nowrap; align-items: stretch;"
         " gap: 0;"
         " break-before: page; break-inside: avoid; }\n"
         ".sheet-head, .sheet.more .sheet-head { display: block; flex: none; margin: 0 0 " +
         Millimetres(kHeadGap) +
         "; }\n"
         ".sheet-head > * { margin: 0; }\n"
         ".set-title { font: 700 " +
         TypeSize(kTitlePoints, kHeadLeading) +
         " \"DejaVu Sans\", sans-serif; }\n"
         ".name-line { font: " +
         TypeSize(kNameLinePoints, kNameLineLeading) +
         " \"DejaVu Sans\", sans-serif; }\n"
         "h2, .continued { font: 700 " +
         TypeSize(kHeadingPoints, kHeadLeading) +
         " \"DejaVu Sans\", sans-serif; }\n"
         "p.info { font: " +
         TypeSize(kInfoPoints, kHeadLeading) +
         " \"DejaVu Sans\", sans-serif; }\n"
         ".room { flex: 1 1 0; min-height: 0; container-type: size; display: flex;"
         " justify-content: center; align-items: flex-start; }\n"
         ".board { display: block; width: max-content; }\n"
         "table.grid { display: grid; grid-auto-rows: var(--cell); width: max-content;"
         " border: 0; border-top: 1px solid #999; border-left: 1px solid #999;"
         " font: 700 calc(var(--cell) * " +
         Plain(kLetterShare) +
         ")/1 \"DejaVu Sans Mono\", monospace; }\n"
         "table.grid tbody, table.grid tr { display: contents; }\n"
         "table.grid td { display: block; box-sizing: border-box; width: auto; height: auto;"
         " line-height: calc(var(--cell) - 1px); border: 0; border-right: 1px solid #999;"
         " border-bottom: 1px solid #999; overflow: visible; }\n"
         "ol.words { flex: none; margin: " +
         Millimetres(kListGap) +
         " 0 0; display: grid; grid-auto-flow: column;"
         " grid-template-columns: repeat(var(--columns), minmax(0, 1fr));"
         " grid-template-rows: repeat(var(--rows), " +
         Plain(kListLeading) + "em); column-gap: " + Plain(kColumnGapEm) +
         "em; line-height: " + Plain(kListLeading) +
         "; }\n"
         "ol.words li { margin: 0; min-width: 0; white-space: pre; }\n"
         "ol.words .word { font-size: 1em; }\n"
         "}\n";
}

// The rules come without an @media print around them, so the caller must supply it if they are to
// bind the print only.
std::string PuzzlePrintStyle(const std::string& sectionId, int width, int height, double cell,
                             const CListLayout& layout) {
  // The id outweighs the classes and elements of the shared rules, whatever the order. It goes in
  // as it is, so it must be a valid CSS identifier and the same id that WritePuzzleSheets gives
  // the section.
  const std::string section = "#" + sectionId;
  std::string out = section + " ol.words { font-size: " + Points(layout.m_points) + "; }\n";
  // Without a grid only the list's type is needed, and the divisions below would have a zero
  // divisor.
  if (width == 0 || height == 0) return out;
  // The cell is the room's width or height, whichever is tighter, shared
  // out among the cells; the line of the grid's top and left edge is
  // outside them.
  out += section + " table.grid { --cell: min(calc((100cqw - 1px) / " + std::to_string(width) +
         "), calc((100cqh - 1px) / " + std::to_string(height) +
         ")); grid-template-columns: repeat(" + std::to_string(width) + ", var(--cell)); }\n";
  // The estimate only decides whether lines are drawn; the browser still works out the real cell.
  // At 2.5 mm the letter gets 0.7 * 2.5 = 1.75 mm instead of 1.375 mm. The size is a share of
  // --cell, not of an em, so setting it on both table and td does not multiply it.
  if (cell < kLinedCell)
    out += section + " table.grid, " + section +
           " table.grid td { border: 0; font-size: calc(var(--cell) * " + Plain(kDenseLetterShare) +
           "); }\n";
  return out;
}
