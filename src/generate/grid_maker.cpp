#include "generate/grid_maker.h"

#include <algorithm>

#include "source/text_rules.h"

namespace {

// Random places tried for one word before the grid is started afresh.
constexpr int kTriesPerWord = 200;

// The four directions that, each read both ways, cover all eight.
constexpr std::array<std::size_t, 4> kAxes = {1, 2, 3, 4};

// The first and last start column (or row) from which `length` letters
// stepping by `step` stay within `extent`; first > last when none does.
std::pair<std::int32_t, std::int32_t> StartRange(std::int32_t extent,
                                                 int step,
                                                 std::size_t length) {
  const auto span = static_cast<std::int32_t>(length) - 1;
  if (step > 0) return {0, extent - 1 - span};
  if (step < 0) return {span, extent - 1};
  return {0, extent - 1};
}

std::int32_t PickIn(std::pair<std::int32_t, std::int32_t> range,
                    CRandomSource& random) {
  const auto count = static_cast<std::uint64_t>(range.second - range.first + 1);
  return range.first + static_cast<std::int32_t>(random.Below(count));
}

}  // namespace

CGridMaker::CGridMaker(const CWordTrie& trie,
                       std::span<const std::string> words,
                       std::string_view fill, std::uint8_t directions)
    : m_trie(trie),
      m_words(words),
      m_fill(fill.begin(), fill.end()),
      m_directions(directions) {
  m_order.resize(words.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
  std::stable_sort(m_order.begin(), m_order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return words[a].size() > words[b].size();
                   });
}

std::optional<CByteArray> CGridMaker::Make(std::int32_t width,
                                           std::int32_t height,
                                           CRandomSource& random,
                                           int attempts) {
  m_width = width;
  m_height = height;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (TryOnce(random)) return m_cells;
  }
  return std::nullopt;
}

bool CGridMaker::TryOnce(CRandomSource& random) {
  m_cells.assign(static_cast<std::size_t>(m_width) *
                     static_cast<std::size_t>(m_height),
                 0);
  for (const std::size_t index : m_order) {
    if (!PlaceWord(index, random)) return false;
  }
  return FillCells(random) && RowsReadAsRows();
}

bool CGridMaker::PlaceWord(std::size_t index, CRandomSource& random) {
  const std::size_t length = m_words[index].size();
  std::vector<std::size_t> directions;
  for (std::size_t d = 0; d < kDirectionSteps.size(); ++d) {
    if ((m_directions >> d & 1) == 0) continue;
    const auto columns = StartRange(m_width, kDirectionSteps[d].m_column, length);
    const auto rows = StartRange(m_height, kDirectionSteps[d].m_row, length);
    if (columns.first <= columns.second && rows.first <= rows.second)
      directions.push_back(d);
  }
  if (directions.empty()) return false;
  for (int attempt = 0; attempt < kTriesPerWord; ++attempt) {
    const std::size_t d = directions[random.Below(directions.size())];
    const CDirectionStep& step = kDirectionSteps[d];
    const CCell start{
        PickIn(StartRange(m_width, step.m_column, length), random),
        PickIn(StartRange(m_height, step.m_row, length), random)};
    if (TryPlace(index, d, start)) return true;
  }
  return false;
}

bool CGridMaker::TryPlace(std::size_t index, std::size_t direction,
                          CCell start) {
  const std::string& word = m_words[index];
  const CDirectionStep& step = kDirectionSteps[direction];
  m_written.clear();
  CCell cell = start;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::uint8_t letter = At(cell);
    if (letter == 0) {
      m_written.push_back({cell, static_cast<std::uint8_t>(word[i])});
    } else if (letter != static_cast<std::uint8_t>(word[i])) {
      return false;
    }
    if (i + 1 < word.size()) cell = {cell.m_column + step.m_column, cell.m_row + step.m_row};
  }
  // A word whose every letter is there already reads there by accident,
  // which the checks below never let happen: nothing to do then.
  if (m_written.empty()) return false;
  for (const CWritten& written : m_written) At(written.m_cell) = written.m_letter;
  const CPlace place{static_cast<std::int32_t>(index), start, cell};
  for (const CWritten& written : m_written) {
    if (Clashes(written.m_cell, place)) {
      for (const CWritten& undone : m_written) At(undone.m_cell) = 0;
      return false;
    }
  }
  return true;
}

bool CGridMaker::FillCells(CRandomSource& random) {
  for (std::int32_t row = 0; row < m_height; ++row) {
    for (std::int32_t column = 0; column < m_width; ++column) {
      const CCell cell{column, row};
      if (At(cell) == 0 && !FillCell(cell, random)) return false;
    }
  }
  return true;
}

bool CGridMaker::FillCell(CCell cell, CRandomSource& random) {
  const CPlace none{};
  // Mostly the first letter drawn will do; only then is the order of the
  // others drawn.
  const std::size_t first = random.Below(m_fill.size());
  At(cell) = m_fill[first];
  if (!Clashes(cell, none)) return true;
  std::vector<std::uint8_t> others = m_fill;
  others.erase(others.begin() + static_cast<std::ptrdiff_t>(first));
  random.Shuffle(others);
  for (const std::uint8_t letter : others) {
    At(cell) = letter;
    if (!Clashes(cell, none)) return true;
  }
  At(cell) = 0;
  return false;
}

bool CGridMaker::RowsReadAsRows() const {
  // The converter must read each row back as a row of this width: not cut
  // short by a trailing control byte, not skipped as blank or a comment,
  // not taken for a marker.
  for (std::int32_t row = 0; row < m_height; ++row) {
    const std::string_view text(
        reinterpret_cast<const char*>(m_cells.data()) +
            static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width),
        static_cast<std::size_t>(m_width));
    if (IsControlByte(text.back()) || IsBlankOrComment(text) ||
        text == "#puzzle_words" || text == "#puzzle_end")
      return false;
  }
  return true;
}

bool CGridMaker::Clashes(CCell cell, const CPlace& allowed) {
  for (const std::size_t axis : kAxes) {
    if (ClashesAlong(cell, kDirectionSteps[axis], allowed)) return true;
  }
  return false;
}

bool CGridMaker::ClashesAlong(CCell cell, const CDirectionStep& step,
                              const CPlace& allowed) {
  // The written letters in line with `cell`, as far as the longest word
  // reaches either side; the trie holds each word both ways, so reading
  // this run forwards finds the words that read in either direction.
  const auto reach = static_cast<std::int32_t>(m_trie.LongestWord()) - 1;
  std::int32_t before = 0;
  CCell first = cell;
  while (before < reach) {
    const CCell previous{first.m_column - step.m_column, first.m_row - step.m_row};
    if (!Inside(previous) || At(previous) == 0) break;
    first = previous;
    ++before;
  }
  m_run.clear();
  CCell next = first;
  for (std::int32_t i = 0; i <= before + reach; ++i) {
    if (!Inside(next) || At(next) == 0) break;
    m_run.push_back(At(next));
    next = {next.m_column + step.m_column, next.m_row + step.m_row};
  }
  const auto at = static_cast<std::size_t>(before);
  for (std::size_t begin = 0; begin <= at; ++begin) {
    std::uint32_t node = CWordTrie::kRoot;
    for (std::size_t end = begin; end < m_run.size(); ++end) {
      node = m_trie.Child(node, m_run[end]);
      if (node == CWordTrie::kNone) break;
      if (end < at) continue;
      const std::int32_t word = m_trie.WordAt(node);
      if (word == CWordTrie::kNoWord) continue;
      if (word != allowed.m_word) return true;
      const auto b = static_cast<std::int32_t>(begin);
      const auto e = static_cast<std::int32_t>(end);
      const CCell from{first.m_column + b * step.m_column, first.m_row + b * step.m_row};
      const CCell to{first.m_column + e * step.m_column, first.m_row + e * step.m_row};
      const bool same = (from == allowed.m_first && to == allowed.m_last) ||
                        (from == allowed.m_last && to == allowed.m_first);
      if (!same) return true;
    }
  }
  return false;
}
