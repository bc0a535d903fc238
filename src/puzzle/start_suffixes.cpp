#include "puzzle/start_suffixes.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "puzzle/puzzle.h"

namespace {

constexpr std::uint32_t kSeparatorRank = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kBlock = 64;
// Starts are sorted by this many letters: more than the longest line.
constexpr std::size_t kSortedLetters = 256;

}  // namespace

// Calls visit(letter, rank) for each position of the text in turn: the
// letters of each line of each direction with the search rank of the start
// there, then visit(0, kSeparatorRank) for the zero that ends the line.
template <typename CVisit>
void CStartSuffixes::WalkLines(const std::uint8_t* letters, std::int32_t width, std::int32_t height,
                               int rowBits, const CVisit& visit) {
  for (std::size_t d = 0; d < kDirectionSteps.size(); ++d) {
    const CDirectionStep step = kDirectionSteps[d];
    const auto inside = [&](std::int32_t column, std::int32_t row) {
      return column >= 0 && column < width && row >= 0 && row < height;
    };
    for (std::int32_t row = 0; row < height; ++row) {
      for (std::int32_t column = 0; column < width; ++column) {
        // A line starts where the cell before it lies off the grid.
        if (inside(column - step.m_column, row - step.m_row)) continue;
        for (std::int32_t c = column, r = row; inside(c, r); c += step.m_column, r += step.m_row) {
          visit(letters[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(c)],
                ((static_cast<std::uint32_t>(c) << rowBits | static_cast<std::uint32_t>(r)) << 3) |
                    static_cast<std::uint32_t>(d));
        }
        visit(0, kSeparatorRank);
      }
    }
  }
}

void CStartSuffixes::Build(const std::uint8_t* letters, std::int32_t width, std::int32_t height,
                           int rowBits) {
  m_lastWord.clear();
  // Sorting a large grid's starts takes the most memory a conversion does,
  // so the text is sized exactly: every cell in each direction, and a zero
  // behind each line, which starts at each cell whose predecessor lies off
  // the grid.
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  std::size_t size = 0;
  for (const CDirectionStep& step : kDirectionSteps) {
    const std::size_t inner = (w - static_cast<std::size_t>(step.m_column != 0)) *
                              (h - static_cast<std::size_t>(step.m_row != 0));
    size += 2 * w * h - inner;
  }
  m_text.clear();
  m_text.reserve(size);
  WalkLines(letters, width, height, rowBits,
            [this](std::uint8_t letter, std::uint32_t) { m_text.push_back(letter); });
  SortStarts(letters, width, height, rowBits);
  BuildMinima();
  m_built = true;
}

// Prefix doubling: sorted by the first letter, then by the first 2, 4 ...
// 256, each round a stable counting sort of the order by the second half,
// which the last round's ranks give.
void CStartSuffixes::SortStarts(const std::uint8_t* letters, std::int32_t width,
                                std::int32_t height, int rowBits) {
  const std::size_t size = m_text.size();
  std::vector<std::uint32_t> rank(m_text.begin(), m_text.end());
  std::vector<std::uint32_t> next(size);
  std::vector<std::uint32_t> byHalf(size);
  std::vector<std::uint32_t> counts;
  m_order.resize(size);

  const auto sortByRank = [&](std::size_t classes, const std::vector<std::uint32_t>& from) {
    counts.assign(classes + 1, 0);
    for (std::size_t i = 0; i < size; ++i) ++counts[rank[i] + 1];
    for (std::size_t c = 1; c <= classes; ++c) counts[c] += counts[c - 1];
    for (const std::uint32_t position : from) m_order[counts[rank[position]]++] = position;
  };
  for (std::size_t i = 0; i < size; ++i) byHalf[i] = static_cast<std::uint32_t>(i);
  std::size_t classes = 256;
  sortByRank(classes, byHalf);

  // The first round always runs: before it, `classes` counts the byte
  // values, not the classes found, and may exceed the number of starts of
  // a small grid.
  for (std::size_t half = 1; half < kSortedLetters; half *= 2) {
    // Positions without a second half come first, then the others in the
    // order of their second halves.
    std::size_t filled = 0;
    for (std::size_t i = size > half ? size - half : 0; i < size; ++i)
      byHalf[filled++] = static_cast<std::uint32_t>(i);
    for (const std::uint32_t position : m_order) {
      if (position >= half) byHalf[filled++] = static_cast<std::uint32_t>(position - half);
    }
    sortByRank(classes, byHalf);

    const auto second = [&](std::uint32_t position) -> std::uint64_t {
      return position + half < size ? std::uint64_t{rank[position + half]} + 1 : 0;
    };
    next[m_order[0]] = 0;
    std::uint32_t current = 0;
    for (std::size_t j = 1; j < size; ++j) {
      const std::uint32_t a = m_order[j - 1];
      const std::uint32_t b = m_order[j];
      if (rank[a] != rank[b] || second(a) != second(b)) ++current;
      next[b] = current;
    }
    classes = std::size_t{current} + 1;
    rank.swap(next);
    if (classes == size) break;
  }

  // The search ranks by position go where the last ranks were, and the
  // keys where the halves were, so that the sort's storage serves them.
  next = {};
  std::size_t at = 0;
  WalkLines(letters, width, height, rowBits,
            [&rank, &at](std::uint8_t, std::uint32_t searchRank) { rank[at++] = searchRank; });
  m_keys.swap(byHalf);
  m_keys.resize(size);
  for (std::size_t j = 0; j < size; ++j) m_keys[j] = rank[m_order[j]];
}

void CStartSuffixes::BuildMinima() {
  const std::size_t size = m_keys.size();
  m_blocks = (size + kBlock - 1) / kBlock;
  const auto levels = static_cast<std::size_t>(std::bit_width(m_blocks));
  m_levels.assign(levels * m_blocks, kSeparatorRank);
  for (std::size_t j = 0; j < size; ++j) {
    std::uint32_t& least = m_levels[j / kBlock];
    least = std::min(least, m_keys[j]);
  }
  for (std::size_t level = 1; level < levels; ++level) {
    const std::size_t span = std::size_t{1} << (level - 1);
    const std::uint32_t* below = &m_levels[(level - 1) * m_blocks];
    std::uint32_t* here = &m_levels[level * m_blocks];
    for (std::size_t b = 0; b + 2 * span <= m_blocks; ++b)
      here[b] = std::min(below[b], below[b + span]);
  }
}

int CStartSuffixes::Compare(std::uint32_t position, std::string_view word) const {
  // Each line ends in a zero byte, which no letter of the word is, so the
  // comparison ends within the text.
  const std::uint8_t* text = m_text.data() + position;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto letter = static_cast<std::uint8_t>(word[i]);
    if (text[i] != letter) return text[i] < letter ? -1 : 1;
  }
  return 0;
}

std::uint32_t CStartSuffixes::LeastKey(std::size_t begin, std::size_t end) const {
  const std::size_t firstBlock = begin / kBlock;
  const std::size_t lastBlock = (end - 1) / kBlock;
  const auto scan = [this](std::size_t from, std::size_t to) {
    return *std::min_element(m_keys.begin() + static_cast<std::ptrdiff_t>(from),
                             m_keys.begin() + static_cast<std::ptrdiff_t>(to));
  };
  if (lastBlock <= firstBlock + 1) return scan(begin, end);
  std::uint32_t least =
      std::min(scan(begin, (firstBlock + 1) * kBlock), scan(lastBlock * kBlock, end));
  const std::size_t blocks = lastBlock - firstBlock - 1;
  const auto level = static_cast<std::size_t>(std::bit_width(blocks)) - 1;
  const std::uint32_t* row = &m_levels[level * m_blocks];
  least = std::min({least, row[firstBlock + 1], row[lastBlock - (std::size_t{1} << level)]});
  return least;
}

std::pair<std::size_t, std::size_t> CStartSuffixes::RangeOf(std::string_view word) const {
  const auto begin = std::partition_point(m_order.begin(), m_order.end(),
                                          [&](std::uint32_t p) { return Compare(p, word) < 0; });
  const auto end = std::partition_point(begin, m_order.end(),
                                        [&](std::uint32_t p) { return Compare(p, word) == 0; });
  return {static_cast<std::size_t>(begin - m_order.begin()),
          static_cast<std::size_t>(end - m_order.begin())};
}

std::optional<std::uint32_t> CStartSuffixes::FirstRank(std::string_view word) const {
  const auto [begin, end] = RangeOf(word);
  m_lastWord.assign(word);
  m_lastCount = end - begin;
  if (begin == end) return std::nullopt;
  return LeastKey(begin, end);
}

bool CStartSuffixes::RanksOf(std::string_view word, std::size_t most,
                             std::vector<std::uint32_t>& ranks) const {
  ranks.clear();
  const auto [begin, end] = RangeOf(word);
  if (end - begin > most) return false;
  ranks.assign(m_keys.begin() + static_cast<std::ptrdiff_t>(begin),
               m_keys.begin() + static_cast<std::ptrdiff_t>(end));
  std::sort(ranks.begin(), ranks.end());
  return true;
}

std::size_t CStartSuffixes::CountStarts(std::string_view word) const {
  if (word == m_lastWord) return m_lastCount;
  const auto [begin, end] = RangeOf(word);
  return end - begin;
}
