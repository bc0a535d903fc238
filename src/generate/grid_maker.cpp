#include "generate/grid_maker.h"

#include <algorithm>

#include "puzzle/puzzle.h"
#include "source/text_rules.h"

namespace {

// Random places drawn for one word before the grid is started afresh, and
// how many are drawn before those that fit are weighed against each other.
constexpr int kTriesPerWord = 200;
constexpr int kDrawsPerRound = 8;

// The four directions that, each read both ways, cover all eight: the trie
// holds every word backwards too.
constexpr std::array<std::size_t, 4> kAxes = {1, 2, 3, 4};

// The first and last start column (or row) from which `length` letters
// stepping by `step` stay within `extent`; first > last when none does.
std::pair<std::int32_t, std::int32_t> StartRange(std::int32_t extent, int step,
                                                 std::size_t length) {
  const auto span = static_cast<std::int32_t>(length) - 1;
  if (step > 0) return {0, extent - 1 - span};
  if (step < 0) return {span, extent - 1};
  return {0, extent - 1};
}

std::int32_t PickIn(std::pair<std::int32_t, std::int32_t> range, CRandomSource& random) {
  const auto count = static_cast<std::uint64_t>(range.second - range.first + 1);
  return range.first + static_cast<std::int32_t>(random.Below(count));
}

std::size_t Moved(std::size_t offset, std::ptrdiff_t stride, std::size_t times = 1) {
  return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) +
                                  stride * static_cast<std::ptrdiff_t>(times));
}

}  // namespace

CGridMaker::CGridMaker(const CWordTrie& trie, std::span<const std::string> words,
                       std::string_view fill, std::uint8_t directions)
    : m_trie(trie), m_words(words), m_fill(fill.begin(), fill.end()), m_directions(directions) {
  m_order.resize(words.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
  std::stable_sort(m_order.begin(), m_order.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].size() > words[b].size(); });
}

std::optional<CByteArray> CGridMaker::Make(std::int32_t width, std::int32_t height,
                                           CRandomSource& random, int attempts) {
  m_width = width;
  m_height = height;
  m_pitch = static_cast<std::size_t>(width) + 2;
  for (std::size_t d = 0; d < m_strides.size(); ++d)
    m_strides[d] = static_cast<std::ptrdiff_t>(kDirectionSteps[d].m_row) *
                       static_cast<std::ptrdiff_t>(m_pitch) +
                   kDirectionSteps[d].m_column;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (TryOnce(random)) return Letters();
  }
  return std::nullopt;
}

CByteArray CGridMaker::Letters() const {
  CByteArray letters;
  letters.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
  for (std::int32_t row = 0; row < m_height; ++row) {
    const auto begin = m_cells.begin() + static_cast<std::ptrdiff_t>(OffsetOf(0, row));
    letters.insert(letters.end(), begin, begin + m_width);
  }
  return letters;
}

bool CGridMaker::TryOnce(CRandomSource& random) {
  m_cells.assign((static_cast<std::size_t>(m_height) + 2) * m_pitch, 0);
  for (const std::size_t index : m_order) {
    if (!PlaceWord(index, random)) return false;
  }
  return FillCells(random) && RowsReadAsRows();
}

bool CGridMaker::PlaceWord(std::size_t index, CRandomSource& random) {
  const std::size_t length = m_words[index].size();
  std::array<std::size_t, 8> directions{};
  std::size_t fitting = 0;
  for (std::size_t d = 0; d < kDirectionSteps.size(); ++d) {
    if ((m_directions >> d & 1) == 0) continue;
    const auto columns = StartRange(m_width, kDirectionSteps[d].m_column, length);
    const auto rows = StartRange(m_height, kDirectionSteps[d].m_row, length);
    if (columns.first <= columns.second && rows.first <= rows.second) directions[fitting++] = d;
  }
  if (fitting == 0) return false;
  // Of the places a round of draws finds where the word's letters agree
  // with the grid, the one that crosses most letters already there is
  // tried first, as crossings let more words into a grid.
  const std::string& word = m_words[index];
  m_drawn.clear();
  for (int attempt = 0; attempt < kTriesPerWord; ++attempt) {
    const std::size_t d = directions[static_cast<std::size_t>(random.Below(fitting))];
    const CDirectionStep& step = kDirectionSteps[d];
    const std::int32_t column = PickIn(StartRange(m_width, step.m_column, length), random);
    const std::int32_t row = PickIn(StartRange(m_height, step.m_row, length), random);
    const std::size_t start = OffsetOf(column, row);
    if (const auto crossings = Crossings(word, start, m_strides[d]))
      m_drawn.push_back({d, start, *crossings});
    if ((attempt + 1) % kDrawsPerRound == 0 && PlaceBestDrawn(index)) return true;
  }
  return PlaceBestDrawn(index);
}

std::optional<std::size_t> CGridMaker::Crossings(const std::string& word, std::size_t start,
                                                 std::ptrdiff_t stride) const {
  std::size_t crossings = 0;
  std::size_t offset = start;
  for (std::size_t i = 0; i < word.size(); ++i, offset = Moved(offset, stride)) {
    const std::uint8_t letter = m_cells[offset];
    if (letter == static_cast<std::uint8_t>(word[i])) {
      ++crossings;
    } else if (letter != 0) {
      return std::nullopt;
    }
  }
  // A word whose every letter is there already reads there by accident,
  // which the checks never let happen: no place for it.
  if (crossings == word.size()) return std::nullopt;
  return crossings;
}

bool CGridMaker::PlaceBestDrawn(std::size_t index) {
  while (!m_drawn.empty()) {
    auto best = m_drawn.begin();
    for (auto place = best; place != m_drawn.end(); ++place)
      if (place->m_crossings > best->m_crossings) best = place;
    if (TryPlace(index, best->m_direction, best->m_start)) return true;
    m_drawn.erase(best);
  }
  return false;
}

bool CGridMaker::TryPlace(std::size_t index, std::size_t direction, std::size_t start) {
  const std::string& word = m_words[index];
  const std::ptrdiff_t stride = m_strides[direction];
  m_written.clear();
  std::size_t offset = start;
  for (std::size_t i = 0; i < word.size(); ++i, offset = Moved(offset, stride)) {
    const std::uint8_t letter = m_cells[offset];
    if (letter == 0) {
      m_written.push_back({offset, static_cast<std::uint8_t>(word[i])});
    } else if (letter != static_cast<std::uint8_t>(word[i])) {
      return false;
    }
  }
  if (m_written.empty()) return false;  // see Crossings
  for (const CWritten& written : m_written) m_cells[written.m_offset] = written.m_letter;
  const CPlace place{static_cast<std::int32_t>(index), start,
                     Moved(start, stride, word.size() - 1)};
  for (const CWritten& written : m_written) {
    if (Clashes(written.m_offset, place)) {
      for (const CWritten& undone : m_written) m_cells[undone.m_offset] = 0;
      return false;
    }
  }
  return true;
}

bool CGridMaker::FillCells(CRandomSource& random) {
  for (std::int32_t row = 0; row < m_height; ++row) {
    for (std::int32_t column = 0; column < m_width; ++column) {
      const std::size_t offset = OffsetOf(column, row);
      if (m_cells[offset] == 0 && !FillCell(offset, random)) return false;
    }
  }
  return true;
}

bool CGridMaker::FillCell(std::size_t offset, CRandomSource& random) {
  const CPlace none{};
  // Mostly the first letter drawn will do; only then is the order of the
  // others drawn.
  const auto first = static_cast<std::size_t>(random.Below(m_fill.size()));
  m_cells[offset] = m_fill[first];
  if (!Clashes(offset, none)) return true;
  std::vector<std::uint8_t> others = m_fill;
  others.erase(others.begin() + static_cast<std::ptrdiff_t>(first));
  random.Shuffle(others);
  for (const std::uint8_t letter : others) {
    m_cells[offset] = letter;
    if (!Clashes(offset, none)) return true;
  }
  m_cells[offset] = 0;
  return false;
}

bool CGridMaker::RowsReadAsRows() const {
  // The converter must read each row back as a row of this width: not cut
  // short by a trailing control byte, not skipped as blank or a comment,
  // not taken for a marker.
  for (std::int32_t row = 0; row < m_height; ++row) {
    const std::string_view text(reinterpret_cast<const char*>(m_cells.data()) + OffsetOf(0, row),
                                static_cast<std::size_t>(m_width));
    if (IsControlByte(text.back()) || IsBlankOrComment(text) || text == "#puzzle_words" ||
        text == "#puzzle_end")
      return false;
  }
  return true;
}

bool CGridMaker::Clashes(std::size_t offset, const CPlace& allowed) const {
  for (const std::size_t axis : kAxes) {
    if (ClashesAlong(offset, m_strides[axis], allowed)) return true;
  }
  return false;
}

bool CGridMaker::ClashesAlong(std::size_t offset, std::ptrdiff_t stride,
                              const CPlace& allowed) const {
  // Every word through the cell starts at most the longest word's length
  // before it, at a written letter; each start is read forwards through
  // the trie until the trie or the written letters end.
  if (m_trie.LongestWord() == 0) return false;
  const std::size_t reach = m_trie.LongestWord() - 1;
  std::size_t before = 0;
  while (before < reach && m_cells[Moved(offset, -stride, before + 1)] != 0) ++before;
  const std::uint8_t* const cells = m_cells.data();
  for (std::size_t back = before + 1; back-- > 0;) {
    const std::size_t begin = Moved(offset, -stride, back);
    std::uint32_t node = CWordTrie::kRoot;
    std::size_t at = begin;
    for (std::size_t i = 0;; ++i, at = Moved(at, stride)) {
      node = m_trie.Child(node, cells[at]);
      if (node == CWordTrie::kNone) break;
      if (i < back) continue;
      const std::int32_t word = m_trie.WordAt(node);
      if (word == CWordTrie::kNoWord) continue;
      if (word != allowed.m_word) return true;
      const bool same = (begin == allowed.m_first && at == allowed.m_last) ||
                        (begin == allowed.m_last && at == allowed.m_first);
      if (!same) return true;
    }
  }
  return false;
}
