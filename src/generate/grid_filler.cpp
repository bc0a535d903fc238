#include "generate/grid_filler.h"

namespace {

std::size_t Moved(std::size_t offset, std::ptrdiff_t stride, std::size_t times = 1) {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) +
                                  stride * static_cast<std::ptrdiff_t>(times));
}

// A grid of up to this many cells may need a line of one letter: in 3 x 3,
// a word's own letters may leave no other way.
constexpr std::int64_t kSmallGridCells = 9;

}  // namespace

void CGridFiller::Start() {
  m_words = CWordAutomaton::CView(m_board.Words());
  m_forbidden = CWordAutomaton::CView(m_board.Forbidden());
  const std::int32_t width = m_board.Width();
  const std::int32_t height = m_board.Height();
  const std::size_t cells = (static_cast<std::size_t>(height) + 2) * m_board.Pitch();
  for (auto& states : m_states) states.assign(cells, CStates{});
  m_freeInRow.assign(static_cast<std::size_t>(height), 0);
  m_freeInColumn.assign(static_cast<std::size_t>(width), 0);
  m_free.clear();
  m_freeIndex.assign(cells, -1);
  for (std::int32_t row = 0; row < height; ++row) {
    for (std::int32_t column = 0; column < width; ++column) {
      const std::size_t offset = m_board.OffsetOf(column, row);
      if (m_board.At(offset) != 0) continue;
      ++m_freeInRow[static_cast<std::size_t>(row)];
      ++m_freeInColumn[static_cast<std::size_t>(column)];
      m_freeIndex[offset] = static_cast<std::int32_t>(m_free.size());
      m_free.push_back({offset, column, row});
    }
  }
  m_avoidOneLetterLines = AvoidsOneLetterLines();
}

bool CGridFiller::AvoidsOneLetterLines() const {
  return m_fill->Count() > 1 &&
         static_cast<std::int64_t>(m_board.Width()) * m_board.Height() > kSmallGridCells;
}

bool CGridFiller::Fill(CRandomSource& random) {
  Start();
  // Steps back before the fill gives up: enough to get round a cell or two
  // that only a few letters suit, few enough that a fill which cannot be
  // made ends soon.
  std::size_t stepsBack = 4 * m_free.size() + 64;
  std::size_t at = 0;
  std::size_t swept = 0;  // the cells before this have their states
  m_letters.clear();
  while (at < m_free.size()) {
    CFreeCell& cell = m_free[at];
    StepWordLettersUpTo(swept, cell);
    if (TryNextLetter(cell, random)) {
      swept = cell.m_offset + 1;
      ++at;
      continue;
    }
    // No letter left for this cell: the latest free cell a word through it
    // could also run through takes its next, and all after it start again.
    const std::optional<std::size_t> culprit = LatestNeighbour(cell);
    if (!culprit || stepsBack-- == 0) return false;
    m_letters.resize(m_free[*culprit].m_lettersAt + m_free[*culprit].m_letterCount);
    for (std::size_t later = *culprit + 1; later <= at; ++later) {
      CFreeCell& undone = m_free[later];
      if (later < at) Clear(undone);
      undone.m_next = 0;
      undone.m_letterCount = 0;
      undone.m_allDrawn = false;
    }
    at = *culprit;
    Clear(m_free[at]);
    swept = m_free[at].m_offset;
  }
  return true;
}

void CGridFiller::StepWordLettersUpTo(std::size_t from, const CFreeCell& cell) {
  for (std::size_t offset = from; offset < cell.m_offset; ++offset) {
    // The border holds 0 as free cells do, and keeps its start states.
    if (m_board.At(offset) != 0) StepWordLetter(offset);
  }
}

// A word's letter: its states follow from the cells before it, and no
// word can end there that the placing or an earlier fill did not rule out.
void CGridFiller::StepWordLetter(std::size_t offset) {
  const std::uint8_t letter = m_board.At(offset);
  const CWordAutomaton::CView words = m_words;
  const CWordAutomaton::CView forbidden = m_forbidden;
  const bool checkForbidden = m_board.HasForbidden();
  for (std::size_t axis = 0; axis < CGridBoard::kAxes; ++axis) {
    const CStates& before = m_states[axis][Moved(offset, -m_board.AxisStride(axis))];
    CStates& here = m_states[axis][offset];
    here.m_words = words.Step(before.m_words, letter);
    if (checkForbidden) here.m_forbidden = forbidden.Step(before.m_forbidden, letter);
  }
}

std::optional<std::size_t> CGridFiller::LatestNeighbour(const CFreeCell& cell) const {
  std::optional<std::size_t> latest;
  for (std::size_t axis = 0; axis < CGridBoard::kAxes; ++axis) {
    const std::ptrdiff_t stride = m_board.AxisStride(axis);
    for (std::size_t back = 1; back < std::max<std::size_t>(m_board.Reach(), 2); ++back) {
      const std::size_t offset = Moved(cell.m_offset, -stride, back);
      if (offset < m_board.Pitch() || m_board.At(offset) == 0) break;
      const std::int32_t index = m_freeIndex[offset];
      if (index < 0) continue;
      if (!latest || static_cast<std::size_t>(index) > *latest)
        latest = static_cast<std::size_t>(index);
      break;
    }
  }
  // A row or column of one letter ends at its last free cell.
  if (m_avoidOneLetterLines && !latest && cell.m_column > 0) {
    for (std::size_t index = m_free.size(); index-- > 0;) {
      if (m_free[index].m_offset < cell.m_offset && m_free[index].m_row == cell.m_row) return index;
    }
  }
  return latest;
}

void CGridFiller::Clear(const CFreeCell& cell) {
  m_board.Set(cell.m_offset, 0);
  ++m_freeInRow[static_cast<std::size_t>(cell.m_row)];
  ++m_freeInColumn[static_cast<std::size_t>(cell.m_column)];
}

bool CGridFiller::TryNextLetter(CFreeCell& cell, CRandomSource& random) {
  if (cell.m_letterCount == 0) {
    // Mostly the first letter drawn will do; only then are the others
    // drawn.
    cell.m_lettersAt = m_letters.size();
    m_letters.push_back(m_fill->Draw(random));
    cell.m_letterCount = 1;
  }
  std::array<CStates, CGridBoard::kAxes> states;
  for (;;) {
    if (cell.m_next == cell.m_letterCount) {
      if (cell.m_allDrawn) return false;
      m_fill->DrawOthers(m_letters[cell.m_lettersAt], random, m_others);
      m_letters.insert(m_letters.end(), m_others.begin(), m_others.end());
      cell.m_letterCount += m_others.size();
      cell.m_allDrawn = true;
      continue;
    }
    const std::uint8_t letter = m_letters[cell.m_lettersAt + cell.m_next++];
    if (!Suits(cell.m_offset, cell.m_column, cell.m_row, letter, states)) continue;
    m_board.Set(cell.m_offset, letter);
    for (std::size_t axis = 0; axis < CGridBoard::kAxes; ++axis)
      m_states[axis][cell.m_offset] = states[axis];
    --m_freeInRow[static_cast<std::size_t>(cell.m_row)];
    --m_freeInColumn[static_cast<std::size_t>(cell.m_column)];
    return true;
  }
}

bool CGridFiller::Suits(std::size_t offset, std::int32_t column, std::int32_t row,
                        std::uint8_t letter, std::array<CStates, CGridBoard::kAxes>& states) const {
  if (m_avoidOneLetterLines && MakesOneLetterLine(offset, column, row, letter)) return false;
  for (std::size_t axis = 0; axis < CGridBoard::kAxes; ++axis) {
    if (ClashesAlong(offset, axis, letter, states[axis])) return false;
  }
  return true;
}

// Steps `letter` at `offset` and on through the letters that follow it on
// the axis up to the next free cell, as far as a word through the cell
// reaches. Every word that ends there holds the new letter, which belongs
// to no word's place.
bool CGridFiller::ClashesAlong(std::size_t offset, std::size_t axis, std::uint8_t letter,
                               CStates& states) const {
  const std::ptrdiff_t stride = m_board.AxisStride(axis);
  const CStates& before = m_states[axis][Moved(offset, -stride)];
  const CWordAutomaton::CView words = m_words;
  const CWordAutomaton::CView forbidden = m_forbidden;
  const std::uint8_t* const cells = &m_board.At(0);
  CState wordState = words.Step(before.m_words, letter);
  CState forbiddenState = m_board.HasForbidden() ? forbidden.Step(before.m_forbidden, letter) : 0;
  states = {wordState, forbiddenState};
  // A state whose text no longer reaches back to the new letter, nor will
  // any state after it: a word ending further on lies wholly among letters
  // the placing checked.
  bool wordsReach = words.Depth(wordState) > 0;
  bool forbiddenReach = forbidden.Depth(forbiddenState) > 0;
  std::size_t at = offset;
  for (std::size_t ahead = 1;; ++ahead) {
    // Words do not lie inside each other: a word ending here is the
    // state's whole text, which holds the new letter.
    if (wordsReach && words.PatternAt(wordState) != CWordAutomaton::kNoPattern) return true;
    if (forbiddenReach && forbidden.EndsPattern(forbiddenState)) return true;
    at = Moved(at, stride);
    const std::uint8_t next = cells[at];
    if (next == 0) return false;
    if (wordsReach) {
      wordState = words.Step(wordState, next);
      wordsReach = words.Depth(wordState) > ahead;
    }
    if (forbiddenReach) {
      forbiddenState = forbidden.Step(forbiddenState, next);
      forbiddenReach = forbidden.Depth(forbiddenState) > ahead;
    }
    if (!wordsReach && !forbiddenReach) return false;
  }
}

bool CGridFiller::MakesOneLetterLine(std::size_t offset, std::int32_t column, std::int32_t row,
                                     std::uint8_t letter) const {
  const auto same = [&](std::size_t first, std::ptrdiff_t stride, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t at = Moved(first, stride, static_cast<std::size_t>(i));
      if (at != offset && m_board.At(at) != letter) return false;
    }
    return true;
  };
  const std::int32_t width = m_board.Width();
  const std::int32_t height = m_board.Height();
  if (width > 1 && m_freeInRow[static_cast<std::size_t>(row)] == 1 &&
      same(m_board.OffsetOf(0, row), 1, width))
    return true;
  return height > 1 && m_freeInColumn[static_cast<std::size_t>(column)] == 1 &&
         same(m_board.OffsetOf(column, 0), static_cast<std::ptrdiff_t>(m_board.Pitch()), height);
}
