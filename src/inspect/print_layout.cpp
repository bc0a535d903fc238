#include "inspect/print_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Room under the margins that a browser's rounding may take.
constexpr double kRoundingRoom = 1.5;
// An average letter of the head's proportional type, in ems: wide enough
// for most texts, so that the estimate errs towards a smaller grid.
constexpr double kTextEm = 0.62;
// The type sizes the list tries, largest first: down to kKeepGridPoints
// the grid keeps its full width, down to kSmallestPoints it may shrink.
constexpr double kLargestPoints = 13.0;
constexpr double kKeepGridPoints = 10.0;
constexpr double kSmallestPoints = 7.0;
// The most of the page under the head that the list may take from the
// grid.
constexpr double kListShare = 0.4;

double Lines(std::size_t characters, double points, double width) {
  const double wide = static_cast<double>(characters) * kTextEm * points * kPoint;
  return std::max(1.0, std::ceil(wide / width));
}

double LineHeight(double points) { return points * kPoint * kListLeading; }

std::size_t Columns(const CListRequest& request, double points) {
  const double gap = kColumnGapEm * points * kPoint;
  const double item = request.m_widestEm * points * kPoint;
  const auto fit =
      static_cast<std::size_t>(std::floor((request.m_box.m_width + gap) / (item + gap)));
  return std::min(fit, request.m_items);
}

double ListHeight(std::size_t rows, double points) {
  return static_cast<double>(rows) * LineHeight(points);
}

bool Fits(const CListRequest& request, double points, double room) {
  const std::size_t columns = Columns(request, points);
  if (columns == 0) return false;
  const std::size_t rows = (request.m_items + columns - 1) / columns;
  return ListHeight(rows, points) <= room;
}

CListLayout OneSheet(const CListRequest& request, double points) {
  return {points, Columns(request, points), {request.m_items}};
}

double UnderHead(const CListRequest& request, double headHeight) {
  return std::max(0.0, request.m_box.m_height - headHeight - kListGap);
}

bool HasGrid(const CListRequest& request) {
  return request.m_gridWidth > 0 && request.m_gridHeight > 0;
}

// The list's height when the grid spans the page's width in square cells.
double RoomBesideFullGrid(const CListRequest& request, double below) {
  if (!HasGrid(request)) return below;
  const double grid = request.m_box.m_width * request.m_gridHeight / request.m_gridWidth;
  return std::max(0.0, below - std::min(grid, below));
}

// Items of the smallest type in rows as deep as each sheet allows.
CListLayout OverSheets(const CListRequest& request, double room) {
  double points = kSmallestPoints;
  if (Columns(request, points) == 0)
    points = std::floor(request.m_box.m_width / (request.m_widestEm * kPoint) * 10.0) / 10.0;
  CListLayout layout{points, std::max<std::size_t>(1, Columns(request, points)), {}};
  const auto rows = [&](double height) {
    return static_cast<std::size_t>(std::floor(height / LineHeight(points)));
  };
  const std::size_t first = std::min(request.m_items, rows(room) * layout.m_columns);
  const std::size_t more =
      std::max<std::size_t>(1, rows(UnderHead(request, request.m_moreHeadHeight))) *
      layout.m_columns;
  layout.m_sheetItems.push_back(first);
  for (std::size_t left = request.m_items - first; left > 0; left -= std::min(left, more))
    layout.m_sheetItems.push_back(std::min(left, more));
  return layout;
}

}  // namespace

CPageBox ContentBox(CPaper paper) {
  const CPaperSize size = SizeOf(paper);
  return {size.m_width - 2 * kPageMargin, size.m_height - 2 * kPageMargin - kRoundingRoom};
}

double HeadHeight(double width, const CSheetHead& head) {
  const auto block = [width](std::size_t characters, double points, double leading) {
    return Lines(characters, points, width) * points * kPoint * leading;
  };
  double height = kHeadGap;
  if (head.m_title > 0) height += block(head.m_title, kTitlePoints, kHeadLeading);
  if (head.m_nameLine) height += kNameLinePoints * kPoint * kNameLineLeading;
  height += block(head.m_heading, kHeadingPoints, kHeadLeading);
  if (head.m_info > 0) height += block(head.m_info, kInfoPoints, kHeadLeading);
  return height;
}

std::size_t CListLayout::RowsFor(std::size_t items) const {
  return (items + m_columns - 1) / m_columns;
}

CListLayout LayOutList(const CListRequest& request) {
  if (request.m_items == 0) return {kLargestPoints, 1, {0}};
  const double below = UnderHead(request, request.m_headHeight);
  const double beside = RoomBesideFullGrid(request, below);
  for (double points = kLargestPoints; points >= kKeepGridPoints; points -= 1.0)
    if (Fits(request, points, beside)) return OneSheet(request, points);
  const double shared = HasGrid(request) ? std::max(beside, below * kListShare) : below;
  for (double points = kLargestPoints; points >= kSmallestPoints; points -= 1.0)
    if (Fits(request, points, shared)) return OneSheet(request, points);
  return OverSheets(request, shared);
}

double EstimateCell(const CListRequest& request, const CListLayout& layout) {
  if (!HasGrid(request)) return 0;
  double room = UnderHead(request, request.m_headHeight) + kListGap;
  if (request.m_items > 0)
    room -= kListGap + ListHeight(layout.RowsFor(layout.m_sheetItems.front()), layout.m_points);
  return std::min(request.m_box.m_width / request.m_gridWidth,
                  std::max(0.0, room) / request.m_gridHeight);
}
