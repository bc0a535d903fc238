/*
 * Fills the empty cells of a board with drawn letters, then mends at most one cell a round. Fill
 * lists the cells it filled in m_free and marks them in m_filled. FindFault walks the lines
 * through FaultAlong and returns the first fault, and FaultIn uses the marks to tell a cell that
 * may be drawn again from a letter already there. WordsClash runs the same reading with no cell
 * marked, so a fault it meets lies in placed letters alone.
 */
#include "generate/quick_fill.h"

namespace {

// Rounds of drawing again before the careful fill takes over.
constexpr int kRounds = 24;

// Signed arithmetic lets a negative stride move backwards: offset 25 with stride -11 taken 2 times
// gives 3. The result must not fall below 0, or it wraps to a huge offset.
std::size_t Moved(std::size_t offset, std::ptrdiff_t stride, std::size_t times = 1) {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) +
                                  stride * static_cast<std::ptrdiff_t>(times));
}

}  // namespace

bool CQuickFill::WordsClash() {
  m_filled.assign((static_cast<std::size_t>(m_board.Height()) + 2) * m_board.Pitch(), false);
  return FindFault().m_found;
}

CQuickFill::COutcome CQuickFill::Fill(const CFillLetters& fill, bool avoidOneLetterLines,
                                      CRandomSource& random) {
  const std::size_t cells = (static_cast<std::size_t>(m_board.Height()) + 2) * m_board.Pitch();
  m_filled.assign(cells, false);
  m_free.clear();
  for (std::int32_t row = 0; row < m_board.Height(); ++row) {
    for (std::int32_t column = 0; column < m_board.Width(); ++column) {
      const std::size_t offset = m_board.OffsetOf(column, row);
      // Letters already on the board stay out of m_free, so neither a redraw nor Clear touches
      // them.
      if (m_board.At(offset) != 0) continue;
      m_free.push_back(offset);
      m_filled[offset] = true;
      m_board.Set(offset, fill.Draw(random));
    }
  }
  for (int round = 0; round < kRounds; ++round) {
    // The whole grid is read again after a redraw, since the new letter may finish a word on
    // another line through the same cell.
    CFault fault = FindFault();
    if (!fault.m_found && avoidOneLetterLines) {
      if (const auto cell = OneLetterLine()) fault = {true, cell};
    }
    if (!fault.m_found) return COutcome::kFilled;
    if (!fault.m_cell) {
      Clear();
      return COutcome::kWordsClash;
    }
    fill.DrawOthers(m_board.At(*fault.m_cell), random, m_others);
    if (m_others.empty()) break;
    m_board.Set(*fault.m_cell, m_others.front());
  }
  Clear();
  return COutcome::kUnsettled;
}

void CQuickFill::Clear() {
  // The marks in m_filled stay behind; Fill and WordsClash each assign it anew before reading.
  for (const std::size_t offset : m_free) m_board.Set(offset, 0);
}

// Every line along every axis, each from the border it starts at.
CQuickFill::CFault CQuickFill::FindFault() const {
  const std::int32_t width = m_board.Width();
  const std::int32_t height = m_board.Height();
  for (std::size_t axis = 0; axis < CGridBoard::kAxes; ++axis) {
    const std::ptrdiff_t stride = m_board.AxisStride(axis);
    for (std::int32_t row = 0; row < height; ++row) {
      for (std::int32_t column = 0; column < width; ++column) {
        // A line starts where the cell before it is the border.
        const std::size_t offset = m_board.OffsetOf(column, row);
        // An empty cell reads as 0 like the border, so when WordsClash reads a grid with gaps, a
        // run of letters after a gap is read from its own first letter.
        if (m_board.At(Moved(offset, -stride)) != 0) continue;
        if (const CFault fault = FaultAlong(offset, stride); fault.m_found) return fault;
      }
    }
  }
  return {};
}

CQuickFill::CFault CQuickFill::FaultAlong(std::size_t first, std::ptrdiff_t stride) const {
  const CWordAutomaton::CView words(m_board.Words());
  const CWordAutomaton& forbidden = m_board.Forbidden();
  const CWordAutomaton::CView forbiddenView(forbidden);
  const bool checkForbidden = m_board.HasForbidden();
  CWordAutomaton::CState wordState = CWordAutomaton::kStart;
  CWordAutomaton::CState forbiddenState = CWordAutomaton::kStart;
  for (std::size_t offset = first;; offset = Moved(offset, stride)) {
    const std::uint8_t letter = m_board.At(offset);
    if (letter == 0) return {};
    wordState = words.Step(wordState, letter);
    if (const std::int32_t pattern = words.PatternAt(wordState);
        pattern != CWordAutomaton::kNoPattern && m_board.IsStray(pattern, offset, stride))
      return FaultIn(offset, words.Depth(wordState), stride);
    if (!checkForbidden) continue;
    forbiddenState = forbiddenView.Step(forbiddenState, letter);
    if (!forbiddenView.EndsPattern(forbiddenState)) continue;
    // The shortest of the words that end here will do.
    CWordAutomaton::CState state = forbiddenState;
    // Each fallback is a shorter suffix, so the last pattern met is the shortest. With forbidden
    // words ABC and C, reading ABC gives length 3, then 1. The longer forbidden words ending here
    // contain the shortest, so changing a cell of it breaks them too, and if it has no filled
    // cell, no redraw can help.
    std::size_t length = forbidden.Depth(state);
    while (state != CWordAutomaton::kStart && forbidden.EndsPattern(state)) {
      if (forbidden.PatternAt(state) != CWordAutomaton::kNoPattern) length = forbidden.Depth(state);
      state = forbidden.Fallback(state);
    }
    return FaultIn(offset, length, stride);
  }
}

// The word of `length` letters that ends at `end`: its last filled cell,
// which changes it.
CQuickFill::CFault CQuickFill::FaultIn(std::size_t end, std::size_t length,
                                       std::ptrdiff_t stride) const {
  for (std::size_t back = 0; back < length; ++back) {
    const std::size_t offset = Moved(end, -stride, back);
    if (m_filled[offset]) return {true, offset};
  }
  return {true, std::nullopt};
}

// A filled cell of a row or column whose letters are all one.
std::optional<std::size_t> CQuickFill::OneLetterLine() const {
  const auto check = [&](std::size_t first, std::ptrdiff_t stride,
                         std::int32_t count) -> std::optional<std::size_t> {
    // A line of a single cell is all one letter whatever is drawn.
    if (count < 2) return std::nullopt;
    std::optional<std::size_t> filled;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t offset = Moved(first, stride, static_cast<std::size_t>(i));
      if (m_board.At(offset) != m_board.At(first)) return std::nullopt;
      if (m_filled[offset]) filled = offset;
    }
    // Empty when the line is made of placed letters alone, so such a line is no fault.
    return filled;
  };
  for (std::int32_t row = 0; row < m_board.Height(); ++row) {
    if (const auto cell = check(m_board.OffsetOf(0, row), 1, m_board.Width())) return cell;
  }
  for (std::int32_t column = 0; column < m_board.Width(); ++column) {
    if (const auto cell = check(m_board.OffsetOf(column, 0),
                                static_cast<std::ptrdiff_t>(m_board.Pitch()), m_board.Height()))
      return cell;
  }
  return std::nullopt;
}
