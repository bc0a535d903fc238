#include "generate/word_automaton.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace {

// Table entries at most (4 MiB): enough for every state of a puzzle's own
// words, and for the levels of a long list of forbidden words where a
// scan spends its time.
constexpr std::size_t kMostTableEntries = std::size_t{1} << 18;
constexpr std::uint32_t kNoParent = 0xFFFFFFFF;

// A group of patterns at least this large is sorted by counting its
// letters; a smaller one by inserting them.
constexpr std::size_t kCountedGroup = 32;

std::uint8_t LetterAt(std::span<const std::string_view> patterns, std::uint32_t index,
                      std::size_t depth) {
  return static_cast<std::uint8_t>(patterns[index][depth]);
}

void InsertionSort(std::span<const std::string_view> patterns, std::size_t depth,
                   std::span<std::uint32_t> group) {
  for (std::size_t i = 1; i < group.size(); ++i) {
    const std::uint32_t moving = group[i];
    const std::uint8_t letter = LetterAt(patterns, moving, depth);
    std::size_t at = i;
    for (; at > 0 && LetterAt(patterns, group[at - 1], depth) > letter; --at)
      group[at] = group[at - 1];
    group[at] = moving;
  }
}

void CountingSort(std::span<const std::string_view> patterns, std::size_t depth,
                  std::span<std::uint32_t> group, std::vector<std::uint32_t>& scratch) {
  std::array<std::uint32_t, 257> starts{};
  for (const std::uint32_t index : group) ++starts[LetterAt(patterns, index, depth) + 1U];
  for (std::size_t letter = 1; letter < starts.size(); ++letter)
    starts[letter] += starts[letter - 1];
  scratch.resize(group.size());
  for (const std::uint32_t index : group)
    scratch[starts[LetterAt(patterns, index, depth)]++] = index;
  std::copy(scratch.begin(), scratch.end(), group.begin());
}

}  // namespace

CWordAutomaton::CWordAutomaton() : CWordAutomaton(std::span<const std::string_view>{}) {}

CWordAutomaton::CWordAutomaton(std::span<const std::string_view> patterns) { Build(patterns); }

void CWordAutomaton::Build(std::span<const std::string_view> patterns) {
  m_columns.fill(0);
  m_startChildren.fill(kNoChild);
  m_columnCount = 1;
  m_rowsDone = 0;
  std::size_t letters = 1;
  for (const std::string_view pattern : patterns) {
    letters += pattern.size();
    for (const char c : pattern) {
      std::uint32_t& column = m_columns[static_cast<std::uint8_t>(c)];
      if (column == 0) column = static_cast<std::uint32_t>(m_columnCount++);
    }
  }
  m_tabled = static_cast<CState>(std::max<std::size_t>(kMostTableEntries / m_columnCount, 1));
  // Room for every state there can be (one a letter, and the start),
  // each as a state is before it is added: no child, no pattern. A state
  // is then written in place, and the rest cut off once all are known.
  for (auto* bytes : {&m_letter, &m_depth, &m_flags}) bytes->assign(letters, 0);
  for (auto* states : {&m_firstChild, &m_fallback}) states->assign(letters, kStart);
  m_childCount.assign(letters, 0);
  m_pattern.assign(letters, kNoPattern);
  m_stateCount = 1;
  BuildLevels(patterns);
  for (auto* bytes : {&m_letter, &m_depth, &m_flags}) bytes->resize(m_stateCount);
  for (auto* states : {&m_firstChild, &m_fallback}) states->resize(m_stateCount);
  m_childCount.resize(m_stateCount);
  m_pattern.resize(m_stateCount);
  BuildTable();
}

// The patterns below one state lie side by side, the states in the order
// of their numbers, from the level before: each such group is sorted,
// stably, by its letters at `depth`, so that equal patterns keep the order
// of their indexes (the lowest comes first) and a state's children come in
// the order of their letters. All the levels together sort the patterns
// as a sort by letters from the front would, in time linear in their
// letters.
void CWordAutomaton::SortGroups(std::span<const std::string_view> patterns, std::size_t depth,
                                std::vector<std::uint32_t>& active,
                                std::vector<std::uint32_t>& scratch) const {
  for (std::size_t begin = 0; begin < active.size();) {
    const CState state = m_ends[active[begin]];
    std::size_t end = begin + 1;
    while (end < active.size() && m_ends[active[end]] == state) ++end;
    const std::span<std::uint32_t> group(active.data() + begin, end - begin);
    if (group.size() >= kCountedGroup) {
      CountingSort(patterns, depth, group, scratch);
    } else {
      InsertionSort(patterns, depth, group);
    }
    begin = end;
  }
}

CWordAutomaton::CState CWordAutomaton::Child(CState state, std::uint8_t letter) const {
  if (state == kStart) return m_startChildren[letter];
  const auto first = m_letter.begin() + static_cast<std::ptrdiff_t>(m_firstChild[state]);
  const auto last = first + static_cast<std::ptrdiff_t>(m_childCount[state]);
  const auto found = std::lower_bound(first, last, letter);
  if (found == last || *found != letter) return kNoChild;
  return static_cast<CState>(found - m_letter.begin());
}

CWordAutomaton::CState CWordAutomaton::BuildStep(CState state, std::uint8_t letter) const {
  for (;;) {
    if (state < m_rowsDone)
      return m_table[static_cast<std::size_t>(state) * m_columnCount + m_columns[letter]];
    if (const CState child = Child(state, letter); child != kNoChild) return child;
    if (state == kStart) return kStart;
    state = m_fallback[state];
  }
}

// A new state below `parent`, whose children, like those of every state
// above it, are all known: the levels are built one after another.
CWordAutomaton::CState CWordAutomaton::AddState(CState parent, std::uint8_t letter) {
  const auto state = static_cast<CState>(m_stateCount++);
  if (m_childCount[parent]++ == 0) m_firstChild[parent] = state;
  if (parent == kStart) m_startChildren[letter] = state;
  const CState fallback = parent == kStart ? kStart : BuildStep(m_fallback[parent], letter);
  // A pattern lies in the text of the new state, short of the whole, when
  // it did in its parent's, is its parent's, or is a suffix of the new one.
  const bool holds = (m_flags[parent] & kHoldsOther) != 0 ||
                     (parent != kStart && (m_flags[parent] & kTerminal) != 0) ||
                     EndsPattern(fallback);
  m_letter[state] = letter;
  m_fallback[state] = fallback;
  m_depth[state] = static_cast<std::uint8_t>(m_depth[parent] + 1);
  m_flags[state] = holds ? kHoldsOther : 0;
  return state;
}

// Sorted, the patterns that share a state at one level follow each other,
// and a state's children come in the order of their letters: each level is
// one pass over the patterns still longer than it.
void CWordAutomaton::BuildLevels(std::span<const std::string_view> patterns) {
  std::vector<std::uint32_t> active(patterns.size());
  std::iota(active.begin(), active.end(), 0U);
  std::vector<std::uint32_t> scratch;
  m_ends.assign(patterns.size(), kStart);
  for (std::size_t depth = 0; !active.empty(); ++depth) {
    SortGroups(patterns, depth, active, scratch);
    const std::size_t levelStart = m_stateCount;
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
    for (std::size_t state = levelStart; state < m_stateCount; ++state) {
      if ((m_flags[state] & kTerminal) != 0 || EndsPattern(m_fallback[state]))
        m_flags[state] |= kEndsPattern;
    }
    // Every state above this level has its children now.
    AddRows(static_cast<CState>(levelStart));
  }
}

void CWordAutomaton::BuildTable() {
  m_tabled = std::min(m_tabled, static_cast<CState>(m_stateCount));
  AddRows(m_tabled);
}

// The rows of the states before `end` (of those in the table), each made
// once every state before it has its row and its own children are known:
// the build of the levels asks for them as it goes, and steps through
// them.
void CWordAutomaton::AddRows(CState end) {
  end = std::min(end, m_tabled);
  if (end <= m_rowsDone) return;
  // The table only grows, from one build to the next: every row is
  // written whole below, so what an earlier build left is never read.
  const std::size_t entries = static_cast<std::size_t>(end) * m_columnCount;
  if (m_table.size() < entries) m_table.resize(entries);
  for (CState state = m_rowsDone; state < end; ++state) {
    CState* const row = m_table.data() + static_cast<std::size_t>(state) * m_columnCount;
    // A fallback's number is lower: its row is done.
    if (state == kStart) {
      std::fill_n(row, m_columnCount, kStart);
    } else {
      std::copy_n(m_table.data() + static_cast<std::size_t>(m_fallback[state]) * m_columnCount,
                  m_columnCount, row);
    }
    const CState first = m_firstChild[state];
    for (CState child = first; child < first + m_childCount[state]; ++child)
      row[m_columns[m_letter[child]]] = child;
  }
  m_rowsDone = end;
}
