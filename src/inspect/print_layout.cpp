#include "inspect/print_layout.h"

#include <algorithm>
#include <cstdio>

namespace {

// A4 is 210 x 297 mm, Letter 215.9 x 279.4 mm: the narrower and the
// shorter of the two.
constexpr double kPaperWidth = 210.0;
constexpr double kPaperHeight = 279.4;
// Room above the grid for the title, the info text and the puzzle's
// heading, and per line of the word list below it.
constexpr double kHeadingRoom = 42.0;
constexpr double kListLine = 6.5;
// The letter's height in a cell.
constexpr double kLetterShare = 0.55;

std::string Millimetres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fmm", value);
  return text;
}

}  // namespace

std::string_view BaseStyle() {
  static constexpr std::string_view kBase = R"(
:root { color-scheme: light; }
body { font: 15px/1.45 system-ui, -apple-system, "Segoe UI", sans-serif;
       color: #1d1d1f; background: #fff; margin: 2rem; }
h1 { font-size: 1.7rem; margin: 0 0 .4rem; }
h2 { font-size: 1.3rem; margin: 0 0 .8rem; }
)";
  return kBase;
}

std::string PageRule() { return "@page { margin: " + Millimetres(kPageMargin) + "; }\n"; }

std::string PrintGridStyle(const CDecodedPuzzle& puzzle, const std::string& sectionId,
                           std::size_t listLines) {
  if (puzzle.m_width == 0 || puzzle.m_height == 0) return "";
  const double width = kPaperWidth - 2 * kPageMargin;
  const double height =
      kPaperHeight - 2 * kPageMargin - kHeadingRoom - kListLine * static_cast<double>(listLines);
  const double byWidth = width / puzzle.m_width;
  const double byHeight = std::max(height, 20.0) / puzzle.m_height;
  const double cell = std::min(byWidth, byHeight);
  // Across the page when the width decides, so that it fills the wider
  // Letter page too; else as wide as its square cells make it.
  const std::string boardWidth = byWidth <= byHeight ? "100%" : Millimetres(cell * puzzle.m_width);
  const std::string section = "#" + sectionId;
  return section + " .board { display: block; width: " + boardWidth + "; }\n" + section +
         " table.grid { width: 100%; table-layout: fixed; }\n" + section +
         " table.grid td { width: auto; height: " + Millimetres(cell) +
         "; font-size: " + Millimetres(cell * kLetterShare) + "; }\n";
}
