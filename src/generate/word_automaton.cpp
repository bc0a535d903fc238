#include "generate/word_automaton.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace {

// Table entries at most (4 MiB): enough for every state of a puzzle's own
// words, and for the levels of a long list of forbidden words where a
// scan spends its time.
constexpr std::size_t kMostTableEntries = std::size_t{1} << 20;
constexpr std::uint32_t kNoParent = 0xFFFFFFFF;

// As std::string_view::compare, by unsigned bytes, without calling the
// library for words that mostly differ in their first letters.
int Compare(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

CWordAutomaton::CWordAutomaton() : CWordAutomaton(std::span<const std::string_view>{}) {}

CWordAutomaton::CWordAutomaton(std::span<const std::string_view> patterns) { Build(patterns); }

void CWordAutomaton::Build(std::span<const std::string_view> patterns) {
  for (auto* bytes : {&m_letter, &m_depth, &m_flags}) bytes->clear();
  for (auto* states : {&m_firstChild, &m_fallback, &m_table}) states->clear();
  m_childCount.clear();
  m_pattern.clear();
  m_columns.fill(0);
  m_startChildren.fill(kNoChild);
  m_columnCount = 1;
  std::size_t letters = 1;
  for (const std::string_view pattern : patterns) letters += pattern.size();
  m_letter.reserve(letters);
  m_firstChild.reserve(letters);
  m_childCount.reserve(letters);
  m_fallback.reserve(letters);
  m_depth.reserve(letters);
  m_flags.reserve(letters);
  m_pattern.reserve(letters);
  m_letter.push_back(0);
  m_firstChild.push_back(kNoChild);
  m_childCount.push_back(0);
  m_fallback.push_back(kStart);
  m_depth.push_back(0);
  m_flags.push_back(0);
  m_pattern.push_back(kNoPattern);
  BuildLevels(patterns);
  BuildTable();
}

CWordAutomaton::CState CWordAutomaton::Child(CState state, std::uint8_t letter) const {
  if (state == kStart) return m_startChildren[letter];
  const auto first = m_letter.begin() + m_firstChild[state];
  const auto last = first + m_childCount[state];
  const auto found = std::lower_bound(first, last, letter);
  if (found == last || *found != letter) return kNoChild;
  return static_cast<CState>(found - m_letter.begin());
}

CWordAutomaton::CState CWordAutomaton::BuildStep(CState state, std::uint8_t letter) const {
  for (;;) {
    if (const CState child = Child(state, letter); child != kNoChild) return child;
    if (state == kStart) return kStart;
    state = m_fallback[state];
  }
}

// A new state below `parent`, whose children, like those of every state
// above it, are all known: the levels are built one after another.
CWordAutomaton::CState CWordAutomaton::AddState(CState parent, std::uint8_t letter) {
  const auto state = static_cast<CState>(m_letter.size());
  if (m_childCount[parent]++ == 0) m_firstChild[parent] = state;
  if (parent == kStart) m_startChildren[letter] = state;
  const CState fallback = parent == kStart ? kStart : BuildStep(m_fallback[parent], letter);
  // A pattern lies in the text of the new state, short of the whole, when
  // it did in its parent's, is its parent's, or is a suffix of the new one.
  const bool holds = (m_flags[parent] & kHoldsOther) != 0 ||
                     (parent != kStart && (m_flags[parent] & kTerminal) != 0) ||
                     EndsPattern(fallback);
  m_letter.push_back(letter);
  m_firstChild.push_back(kNoChild);
  m_childCount.push_back(0);
  m_fallback.push_back(fallback);
  m_depth.push_back(static_cast<std::uint8_t>(m_depth[parent] + 1));
  m_flags.push_back(holds ? kHoldsOther : 0);
  m_pattern.push_back(kNoPattern);
  return state;
}

// Sorted, the patterns that share a state at one level follow each other,
// and a state's children come in the order of their letters: each level is
// one pass over the patterns still longer than it.
void CWordAutomaton::BuildLevels(std::span<const std::string_view> patterns) {
  std::vector<std::uint32_t> active(patterns.size());
  std::iota(active.begin(), active.end(), 0U);
  // Equal patterns keep the order of their indexes: the lowest comes first.
  std::sort(active.begin(), active.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int order = Compare(patterns[a], patterns[b]);
    return order < 0 || (order == 0 && a < b);
  });
  m_ends.assign(patterns.size(), kStart);
  for (std::size_t depth = 0; !active.empty(); ++depth) {
    const std::size_t levelStart = m_letter.size();
    std::uint32_t lastParent = kNoParent;
    std::uint8_t lastLetter = 0;
    CState child = kStart;
    std::size_t kept = 0;
    for (const std::uint32_t index : active) {
      const std::string_view pattern = patterns[index];
      assert(!pattern.empty() && pattern.size() <= kLongestPattern);
      const CState parent = m_ends[index];
      const auto letter = static_cast<std::uint8_t>(pattern[depth]);
      if (parent != lastParent || letter != lastLetter) child = AddState(parent, letter);
      lastParent = parent;
      lastLetter = letter;
      m_ends[index] = child;
      if (pattern.size() > depth + 1) {
        active[kept++] = index;
      } else {
        m_flags[child] |= kTerminal;
        if (m_pattern[child] == kNoPattern) m_pattern[child] = static_cast<std::int32_t>(index);
      }
    }
    active.resize(kept);
    for (std::size_t state = levelStart; state < m_letter.size(); ++state) {
      if ((m_flags[state] & kTerminal) != 0 || EndsPattern(m_fallback[state]))
        m_flags[state] |= kEndsPattern;
    }
  }
}

void CWordAutomaton::BuildTable() {
  for (std::size_t state = 1; state < m_letter.size(); ++state) {
    std::uint32_t& column = m_columns[m_letter[state]];
    if (column == 0) column = static_cast<std::uint32_t>(m_columnCount++);
  }
  m_tabled = static_cast<CState>(
      std::clamp<std::size_t>(kMostTableEntries / m_columnCount, 1, m_letter.size()));
  m_table.assign(static_cast<std::size_t>(m_tabled) * m_columnCount, kStart);
  for (CState state = 0; state < m_tabled; ++state) {
    CState* const row = m_table.data() + static_cast<std::size_t>(state) * m_columnCount;
    // A fallback's number is lower: its row is done.
    if (state != kStart)
      std::copy_n(m_table.data() + static_cast<std::size_t>(m_fallback[state]) * m_columnCount,
                  m_columnCount, row);
    const CState first = m_firstChild[state];
    for (CState child = first; child < first + m_childCount[state]; ++child)
      row[m_columns[m_letter[child]]] = child;
  }
}
