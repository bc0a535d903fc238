#include "generate/grid_maker.h"

#include <string_view>

#include "source/text_rules.h"

namespace {

// Placings of the words, and fills of each placing, before the fill
// letters are taken for what keeps the grid from being made.
constexpr int kPlacings = 6;
constexpr int kFillsAPlacing = 3;

constexpr std::string_view kWordsMarker = "#puzzle_words";
constexpr std::string_view kEndMarker = "#puzzle_end";

}  // namespace

void CGridMaker::Bind(const CWordAutomaton& words, std::span<const std::string> texts,
                      const CWordAutomaton& forbidden, std::size_t longestForbidden,
                      const CFillLetters& fill, std::uint8_t directions) {
  m_board.Bind(words, texts, forbidden, longestForbidden);
  m_placer.Bind(directions);
  m_filler.Bind(fill);
  m_fill = &fill;
}

CGridOutcome CGridMaker::Make(std::int32_t width, std::int32_t height, CRandomSource& random,
                              std::uint64_t& budget, std::vector<std::uint8_t>& grid) {
  // Placed by chance, words are checked against each other only once the
  // grid is read, which nearly always finds none reading twice; once one
  // does, each word is checked as it is placed.
  bool checked = false;
  for (int placing = 0; placing < kPlacings; ++placing) {
    m_board.Reset(width, height);
    const CPlacing placement = m_placer.PlaceAll(random, budget, checked);
    if (placement == CPlacing::kNoRoom) return CGridOutcome::kNoRoom;
    if (placement == CPlacing::kBudgetSpent) return CGridOutcome::kBudgetSpent;
    m_placed = m_board.Cells();
    const CQuickFill::COutcome quick =
        m_quickFill.Fill(*m_fill, m_filler.AvoidsOneLetterLines(), random);
    if (quick == CQuickFill::COutcome::kFilled && RowsReadAsRows()) {
      grid = m_board.Letters();
      return CGridOutcome::kMade;
    }
    m_board.RestoreCells(m_placed);
    // The careful fill takes the words as placed to read once each.
    if (quick == CQuickFill::COutcome::kWordsClash ||
        (!m_placer.WasChecked() && m_quickFill.WordsClash())) {
      // The placing by chance that failed so does not count.
      if (!checked) --placing;
      checked = true;
      continue;
    }
    for (int fill = 0; fill < kFillsAPlacing; ++fill) {
      m_board.RestoreCells(m_placed);
      if (m_filler.Fill(random) && RowsReadAsRows()) {
        grid = m_board.Letters();
        return CGridOutcome::kMade;
      }
    }
  }
  return CGridOutcome::kFillFails;
}

bool CGridMaker::RowsReadAsRows() const {
  // The converter must read each row back as a row of this width: not cut
  // short by a trailing control byte, not skipped as blank or a comment,
  // not taken for a marker.
  for (std::int32_t row = 0; row < m_board.Height(); ++row) {
    std::string_view text(reinterpret_cast<const char*>(&m_board.At(m_board.OffsetOf(0, row))),
                          static_cast<std::size_t>(m_board.Width()));
    if (IsControlByte(text.back()) || IsBlankOrComment(text) || text == kWordsMarker ||
        text == kEndMarker)
      return false;
  }
  return true;
}
