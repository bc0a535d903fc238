/*
 * Keeps the letters of a grid in one flat array and puts words in and takes them out in stack
 * order, refusing a placing that makes a word read elsewhere or a forbidden word read. Bind comes
 * first, then Reset, then the placing. A placing writes its new letters, records its place and its
 * share of the list of written cells, and scans the lines through those letters; a refusal goes
 * back through the same removal that undoes an accepted word.
 */
#include "generate/grid_board.h"

#include <algorithm>

#include "puzzle/puzzle.h"

namespace {

// The sum is done signed, since strides towards the west or north are negative: offset 20 moved by
// stride -7 twice gives 6.
std::size_t Moved(std::size_t offset, std::ptrdiff_t stride, std::size_t times = 1) {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) +
                                  stride * static_cast<std::ptrdiff_t>(times));
}

// The direction codes of the axes: east, south, southeast, southwest.
constexpr std::array<std::size_t, CGridBoard::kAxes> kAxisDirections = {2, 4, 3, 5};

}  // namespace

void CGridBoard::Bind(const CWordAutomaton& words, std::span<const std::string> texts,
                      const CWordAutomaton& forbidden, std::size_t longestForbidden) {
  m_words = &words;
  m_texts = texts;
  m_forbidden = &forbidden;
  m_wordsView = CWordAutomaton::CView(words);
  m_forbiddenView = CWordAutomaton::CView(forbidden);
  m_longest = longestForbidden;
  for (const std::string& text : texts) m_longest = std::max(m_longest, text.size());
  // Places from the puzzle before may survive the resize; Reset clears them, so it must run before
  // a word is placed.
  m_places.resize(texts.size());
}

void CGridBoard::Reset(std::int32_t width, std::int32_t height) {
  m_width = width;
  m_height = height;
  // The border adds a column on each side and a row above and below: a 5 x 4 grid has pitch 7 and
  // 6 x 7 = 42 cells. One row down and one column right is then a stride of 8.
  m_pitch = static_cast<std::size_t>(width) + 2;
  m_cells.assign((static_cast<std::size_t>(height) + 2) * m_pitch, 0);
  for (std::size_t d = 0; d < m_strides.size(); ++d)
    m_strides[d] = static_cast<std::ptrdiff_t>(kDirectionSteps[d].m_row) *
                       static_cast<std::ptrdiff_t>(m_pitch) +
                   kDirectionSteps[d].m_column;
  for (std::size_t axis = 0; axis < kAxes; ++axis)
    m_axisStrides[axis] = m_strides[kAxisDirections[axis]];
  std::fill(m_places.begin(), m_places.end(), CPlace{});
  m_stack.clear();
  m_written.clear();
}

std::optional<std::size_t> CGridBoard::Crossings(std::size_t word, std::size_t direction,
                                                 std::size_t start) const {
  const std::string& text = m_texts[word];
  const std::ptrdiff_t stride = m_strides[direction];
  std::size_t crossings = 0;
  std::size_t offset = start;
  for (const char c : text) {
    const std::uint8_t letter = m_cells[offset];
    if (letter == static_cast<std::uint8_t>(c)) {
      ++crossings;
    } else if (letter != 0) {
      return std::nullopt;
    }
    offset = Moved(offset, stride);
  }
  // A word whose every letter is there already would read there by
  // accident, which the checks never let happen.
  if (crossings == text.size()) return std::nullopt;
  // Zero is a valid answer, a word that touches no letter yet, and differs from none, where it
  // cannot go.
  return crossings;
}

bool CGridBoard::Place(std::size_t word, std::size_t direction, std::size_t start, bool checked) {
  const std::string& text = m_texts[word];
  const std::ptrdiff_t stride = m_strides[direction];
  const std::size_t writtenBefore = m_written.size();
  std::size_t offset = start;
  for (const char c : text) {
    const auto letter = static_cast<std::uint8_t>(c);
    if (m_cells[offset] == 0) {
      m_cells[offset] = letter;
      m_written.push_back(offset);
    } else if (m_cells[offset] != letter) {
      break;
    }
    offset = Moved(offset, stride);
  }
  const std::size_t last = Moved(start, stride, text.size() - 1);
  // After a mismatch `offset` rests on the differing cell, short of the one past `last`. The
  // second test refuses a word that wrote nothing new.
  const bool agrees = offset == Moved(last, stride) && m_written.size() > writtenBefore;
  m_places[word] = {true, start, last};
  // Recorded before the check and even on a mismatch: the scan needs the word's place to tell it
  // from a stray and finds the new letters through the stack's top, and RemoveLast undoes a
  // part-written word from the same entry.
  m_stack.push_back({word, writtenBefore});
  if (agrees && (!checked || !ClashesThrough(start, last, stride))) return true;
  RemoveLast();
  return false;
}

void CGridBoard::RemoveLast() {
  const CPlaced placed = m_stack.back();
  m_stack.pop_back();
  // Letters shared with earlier words were never added to m_written by this word, so they stay.
  // Cutting the list back is right only for the word placed last.
  for (std::size_t i = placed.m_writtenBefore; i < m_written.size(); ++i) m_cells[m_written[i]] = 0;
  m_written.resize(placed.m_writtenBefore);
  m_places[placed.m_word] = CPlace{};
}

std::pair<std::size_t, std::size_t> CGridBoard::RunAround(std::size_t first, std::size_t last,
                                                          std::ptrdiff_t stride) const {
  std::size_t from = first;
  // A word through `first` starts at most m_longest - 1 cells before it. With a longest word of 5,
  // a single letter gives a run of at most 9 cells.
  for (std::size_t back = 1; back < m_longest && m_cells[Moved(first, -stride, back)] != 0; ++back)
    from = Moved(first, -stride, back);
  std::size_t to = last;
  for (std::size_t ahead = 1; ahead < m_longest && m_cells[Moved(last, stride, ahead)] != 0;
       ++ahead)
    to = Moved(last, stride, ahead);
  return {from, to};
}

// The word's own line once, and each other axis through each letter it
// wrote.
bool CGridBoard::ClashesThrough(std::size_t first, std::size_t last, std::ptrdiff_t stride) const {
  const std::size_t placedFrom = m_stack.back().m_writtenBefore;
  const std::ptrdiff_t forwards = std::abs(stride);
  // A word placed west or north is turned round, so that the scan runs forwards as the axis
  // strides do; the automaton holds both ways of reading.
  const std::size_t low = stride > 0 ? first : last;
  const std::size_t high = stride > 0 ? last : first;
  const auto [from, to] = RunAround(low, high, forwards);
  if (ClashesIn(from, to, forwards)) return true;
  for (std::size_t i = placedFrom; i < m_written.size(); ++i) {
    const std::size_t offset = m_written[i];
    for (const std::ptrdiff_t axis : m_axisStrides) {
      // A letter alone on the line reads no word that its own line did not.
      if (axis == forwards ||
          (m_cells[Moved(offset, -axis)] == 0 && m_cells[Moved(offset, axis)] == 0))
        continue;
      const auto [runFrom, runTo] = RunAround(offset, offset, axis);
      if (ClashesIn(runFrom, runTo, axis)) return true;
    }
  }
  return false;
}

bool CGridBoard::IsStray(std::int32_t pattern, std::size_t offset, std::ptrdiff_t stride) const {
  // Patterns 6 and 7 both give word 3.
  const auto word = static_cast<std::size_t>(pattern) / 2;
  const CPlace& place = m_places[word];
  const std::size_t start = Moved(offset, -stride, m_texts[word].size() - 1);
  // Either order of the ends will do, as the scan runs forwards whichever way the word was placed.
  // A word of 4 placed west from offset 20 has first 20 and last 17; scanned east it ends at 20
  // with start 17, and the second pair matches.
  return !place.m_placed || !((place.m_first == start && place.m_last == offset) ||
                              (place.m_first == offset && place.m_last == start));
}

bool CGridBoard::ClashesIn(std::size_t from, std::size_t to, std::ptrdiff_t stride) const {
  const CWordAutomaton::CView wordsView = m_wordsView;
  const CWordAutomaton::CView forbiddenView = m_forbiddenView;
  const std::uint8_t* const cells = m_cells.data();
  CWordAutomaton::CState words = CWordAutomaton::kStart;
  CWordAutomaton::CState forbidden = CWordAutomaton::kStart;
  const bool checkForbidden = HasForbidden();
  // `to` must lie a whole number of strides ahead of `from`, as reaching it exactly is what ends a
  // scan without a clash.
  for (std::size_t offset = from;; offset = Moved(offset, stride)) {
    const std::uint8_t letter = cells[offset];
    words = wordsView.Step(words, letter);
    if (const std::int32_t pattern = wordsView.PatternAt(words);
        pattern != CWordAutomaton::kNoPattern && IsStray(pattern, offset, stride))
      return true;
    if (checkForbidden) {
      forbidden = forbiddenView.Step(forbidden, letter);
      // A forbidden word has no place of its own, so one ending anywhere is a clash.
      if (forbiddenView.EndsPattern(forbidden)) return true;
    }
    if (offset == to) return false;
  }
}

std::vector<std::uint8_t> CGridBoard::Letters() const {
  std::vector<std::uint8_t> letters;
  letters.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
  for (std::int32_t row = 0; row < m_height; ++row) {
    // Starts past the left border cell and copies only `m_width` letters; cells still free come
    // out as 0.
    const auto begin = m_cells.begin() + static_cast<std::ptrdiff_t>(OffsetOf(0, row));
    letters.insert(letters.end(), begin, begin + m_width);
  }
  return letters;
}
