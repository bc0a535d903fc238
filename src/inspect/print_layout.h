// How a puzzle is laid out on paper: one sheet holds the head (the set's
// title, the puzzle's name and, on the students' sheet, the name line and
// the instruction), the grid and the list of its words. The list is laid
// out here, in millimetres, from the number of its items and the widest of
// them, so that it never pushes the grid off the page: its type shrinks
// and it takes more columns first, and only a list too long for any of
// that goes on over further sheets. The grid takes whatever height the
// head and the list leave (print_style.h), so the sheet never spills.
#pragma once

#include <cstddef>
#include <vector>

#include "inspect/paper.h"

// Millimetres of the margin on every side of a printed page.
inline constexpr double kPageMargin = 12.0;
// A point is 1/72 inch.
inline constexpr double kPoint = 25.4 / 72.0;

// The room inside the margins, in millimetres, less a little that keeps a
// browser's rounding from pushing a full sheet onto the next page.
struct CPageBox {
  double m_width = 0;
  double m_height = 0;
};
CPageBox ContentBox(CPaper paper);

// What decides the height of a sheet's head: the lengths, in characters,
// of its texts (0 for a text it does not have).
struct CSheetHead {
  std::size_t m_title = 0;
  bool m_nameLine = false;
  std::size_t m_heading = 0;  // the puzzle's name with its size and word count
  std::size_t m_info = 0;
};

// Millimetres the head takes across `width`, its texts wrapped at an
// average letter width on the generous side.
double HeadHeight(double width, const CSheetHead& head);

// The type sizes of the head, in points; the page's style takes them from
// here so that the estimate and the print agree.
inline constexpr double kTitlePoints = 15.0;
inline constexpr double kNameLinePoints = 11.0;
inline constexpr double kHeadingPoints = 13.0;
inline constexpr double kInfoPoints = 11.0;
// Line heights as a multiple of the type size, and the space under the
// head and above the list, in millimetres.
inline constexpr double kHeadLeading = 1.3;
inline constexpr double kNameLineLeading = 2.0;
inline constexpr double kListLeading = 1.35;
inline constexpr double kHeadGap = 3.0;
inline constexpr double kListGap = 3.0;
// The space between two columns of the list, in ems of its type.
inline constexpr double kColumnGapEm = 1.2;
// A letter of the list's monospaced type is at most this wide, in ems.
inline constexpr double kMonospaceEm = 0.61;

// How a list is printed: its type, its columns, and how many items stand
// on the puzzle's sheet and on each sheet that follows it (one entry a
// sheet; a single entry when it all fits beside the grid).
struct CListLayout {
  double m_points = 0;
  std::size_t m_columns = 1;
  std::vector<std::size_t> m_sheetItems;

  // The rows of the sheet with `items` items.
  std::size_t RowsFor(std::size_t items) const;
};

// What LayOutList weighs: the page, the heights of the puzzle's head and
// of the head of a sheet that carries on its list, the grid's size in
// cells (0 x 0 for none), and the list's items with the width of the
// widest in ems of the list's type.
struct CListRequest {
  CPageBox m_box;
  double m_headHeight = 0;
  double m_moreHeadHeight = 0;
  int m_gridWidth = 0;
  int m_gridHeight = 0;
  std::size_t m_items = 0;
  double m_widestEm = 0;
};

// The list's layout. The grid keeps its full width whenever a type of
// 10 points or more lets the list fit under it; else the list may take up
// to 40 % of the page under the head, in type down to 7 points (smaller
// only for an item wider than the page at 7 points); what is left over
// after that goes onto further sheets.
CListLayout LayOutList(const CListRequest& request);

// The cell of the grid, in millimetres, as the print will have it (the
// browser works it out from the room the head and the list leave).
double EstimateCell(const CListRequest& request, const CListLayout& layout);
