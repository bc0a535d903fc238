// The list of a puzzle's words on paper: it never pushes the grid off its
// sheet, whatever the grid's size and however many and long the words.
#include "inspect/print_layout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr double kSlack = 1e-6;

double LineOf(const CListLayout& layout) { return layout.m_points * kPoint * kListLeading; }

std::string Describe(CPaper paper, int width, int height, std::size_t items, double widest) {
  return std::string(SizeOf(paper).m_cssName) + " " + std::to_string(width) + "x" +
         std::to_string(height) + ", " + std::to_string(items) + " items of " +
         std::to_string(widest) + " em";
}

}  // namespace

TEST(PrintLayout, EverySheetHoldsItsHeadItsGridAndItsShareOfTheList) {
  const std::pair<int, int> grids[] = {{0, 0},     {1, 1},   {12, 12}, {15, 15},
                                       {20, 20},   {40, 10}, {10, 40}, {60, 60},
                                       {255, 255}, {255, 1}, {1, 255}, {100, 255}};
  const std::size_t counts[] = {0, 1, 16, 20, 100, 400, 2000, 65535};
  const double widths[] = {1, 3, 8, 24, 80, 255};  // letters of the widest item
  for (CPaper paper : {CPaper::kA4, CPaper::kLetter}) {
    const CPageBox box = ContentBox(paper);
    const double head = HeadHeight(box.m_width, {79, true, 60, 127});
    const double moreHead = HeadHeight(box.m_width, {79, true, 70, 0});
    for (const auto& [width, height] : grids) {
      for (std::size_t items : counts) {
        for (double letters : widths) {
          const CListRequest request{
              box, head, moreHead, width, height, items, letters * kMonospaceEm};
          SCOPED_TRACE(Describe(paper, width, height, items, request.m_widestEm));
          const CListLayout layout = LayOutList(request);
          ASSERT_FALSE(layout.m_sheetItems.empty());
          ASSERT_GE(layout.m_columns, 1u);
          EXPECT_EQ(items, std::accumulate(layout.m_sheetItems.begin(), layout.m_sheetItems.end(),
                                           std::size_t{0}));
          for (std::size_t sheet = 1; sheet < layout.m_sheetItems.size(); ++sheet)
            EXPECT_GT(layout.m_sheetItems[sheet], 0u);
          if (items == 0) continue;
          // The widest item fits its column.
          const double em = layout.m_points * kPoint;
          const double columns = static_cast<double>(layout.m_columns);
          EXPECT_LE(request.m_widestEm * em * columns + kColumnGapEm * em * (columns - 1),
                    box.m_width + kSlack);
          // The puzzle's sheet: head, grid, list.
          const double cell = EstimateCell(request, layout);
          const double list =
              static_cast<double>(layout.RowsFor(layout.m_sheetItems[0])) * LineOf(layout);
          EXPECT_LE(head + cell * height + kListGap + list, box.m_height + kSlack);
          // The list takes at most 40 % of the grid's room from it.
          if (width > 0) {
            const double below = box.m_height - head - kListGap;
            const double fullGrid = std::min(box.m_width * height / width, below);
            EXPECT_GE(cell * height, 0.6 * fullGrid - kSlack);
          }
          // A sheet that carries on the list.
          for (std::size_t sheet = 1; sheet < layout.m_sheetItems.size(); ++sheet)
            EXPECT_LE(moreHead + kListGap +
                          static_cast<double>(layout.RowsFor(layout.m_sheetItems[sheet])) *
                              LineOf(layout),
                      box.m_height + kSlack);
          // Only a list too long for the smallest type goes on to more sheets.
          if (layout.m_sheetItems.size() > 1) {
            EXPECT_LE(layout.m_points, 7.0);
          }
        }
      }
    }
  }
}

TEST(PrintLayout, TheTypeShrinksAndTheColumnsGrowBeforeAListMovesOn) {
  const CPageBox letter = ContentBox(CPaper::kLetter);
  const double head = HeadHeight(letter.m_width, {8, true, 30, 14});
  const auto lay = [&](int width, int height, std::size_t items, double letters) {
    return LayOutList({letter, head, head, width, height, items, letters * kMonospaceEm});
  };
  // 16 words under a 15 x 15 grid on Letter, which once sent the grid to a
  // second page: 13 points, seven columns, the grid across the page.
  const CListLayout classSheet = lay(15, 15, 16, 8);
  EXPECT_EQ(13.0, classSheet.m_points);
  EXPECT_EQ(7u, classSheet.m_columns);
  EXPECT_EQ((std::vector<std::size_t>{16}), classSheet.m_sheetItems);
  EXPECT_DOUBLE_EQ(letter.m_width / 15,
                   EstimateCell({letter, head, head, 15, 15, 16, 8 * kMonospaceEm}, classSheet));
  // More words: smaller type in more columns, still one sheet.
  const CListLayout many = lay(15, 15, 300, 3);
  EXPECT_LT(many.m_points, 13.0);
  EXPECT_GT(many.m_columns, 7u);
  EXPECT_EQ(1u, many.m_sheetItems.size());
  // A word too wide for a line of 7 points gets a type that fits it.
  const CListLayout wide = lay(20, 20, 3, 255);
  EXPECT_EQ(1u, wide.m_columns);
  EXPECT_LE(255 * kMonospaceEm * wide.m_points * kPoint, letter.m_width);
  // As many words as a puzzle holds: at 7 points, over more sheets.
  const CListLayout all = lay(255, 255, 65535, 5);
  EXPECT_EQ(7.0, all.m_points);
  EXPECT_GT(all.m_sheetItems.size(), 10u);
}

TEST(PrintLayout, ALongerTextMakesAHeadNoShorter) {
  const double width = ContentBox(CPaper::kA4).m_width;
  double last = 0;
  for (std::size_t length : {0u, 10u, 40u, 80u, 120u, 500u}) {
    const double height = HeadHeight(width, {length, true, length, length});
    EXPECT_GE(height, last) << length;
    last = height;
  }
  EXPECT_LT(HeadHeight(width, {10, false, 10, 0}), HeadHeight(width, {10, true, 10, 0}));
  EXPECT_LT(HeadHeight(width, {10, false, 10, 0}), HeadHeight(width, {10, false, 10, 10}));
}
