// The words a grid must show only where they were put, or nowhere, as one
// Aho-Corasick automaton: read along a line of the grid letter by letter,
// its state tells at once whether one of the words ends at that letter,
// however many words there are and however long, so that a line is checked
// in time linear in its length.
//
// The states are numbered level by level (breadth first), so a state's
// fallback (the state of its longest proper suffix that begins a word) has
// a lower number. The states nearest the start, where nearly every step of
// a scan over a grid lands, have a full table of their steps; a state
// beyond it finds its step among its own few children or falls back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class CWordAutomaton {
 public:
  using CState = std::uint32_t;
  static constexpr CState kStart = 0;
  static constexpr std::int32_t kNoPattern = -1;
  // A pattern can be no longer than a grid's side.
  static constexpr std::size_t kLongestPattern = 255;

  // An automaton that knows no pattern: every state is the start.
  CWordAutomaton();
  // The automaton of `patterns`, pattern i known by i. Requires every
  // pattern to hold 1 to kLongestPattern letters. Equal patterns share
  // their state, which is known by the lowest of their indexes.
  explicit CWordAutomaton(std::span<const std::string_view> patterns);
  // The same in place of what it was, its storage kept: an automaton made
  // puzzle after puzzle.
  void Build(std::span<const std::string_view> patterns);

  // The state after `letter` was read in `state`.
  CState Step(CState state, std::uint8_t letter) const {
    const std::uint32_t column = m_columns[letter];
    if (column == 0) return kStart;
    while (state >= m_tabled) {
      if (const CState child = Child(state, letter); child != kNoChild) return child;
      state = m_fallback[state];
    }
    return m_table[static_cast<std::size_t>(state) * m_columnCount + column];
  }
  // The lowest index of the patterns whose letters are the text read to
  // `state` (its last Depth letters), or kNoPattern.
  std::int32_t PatternAt(CState state) const { return m_pattern[state]; }
  // True when a pattern ends where `state` was reached: the text of the
  // state or one of its suffixes.
  bool EndsPattern(CState state) const { return (m_flags[state] & kEndsPattern) != 0; }
  // True when the text of `state` holds a pattern other than the whole of
  // it, ending anywhere in it.
  bool HoldsOtherPattern(CState state) const { return (m_flags[state] & kHoldsOther) != 0; }
  // The state of the longest proper suffix of the text of `state` that
  // begins a pattern.
  CState Fallback(CState state) const { return m_fallback[state]; }
  // How many letters the text of `state` has, 0 for the start.
  std::size_t Depth(CState state) const { return m_depth[state]; }
  // The state reached at the end of pattern `index`.
  CState EndOf(std::size_t index) const { return m_ends[index]; }
  bool IsEmpty() const { return m_fallback.size() == 1; }

  // The lookups of an automaton through plain pointers, for a loop that
  // also reads and writes bytes, which a compiler must otherwise take to
  // change the automaton's storage and look it up again at every step.
  // Good while the automaton is.
  class CView {
   public:
    CView() = default;
    explicit CView(const CWordAutomaton& automaton)
        : m_automaton(&automaton),
          m_columns(automaton.m_columns.data()),
          m_table(automaton.m_table.data()),
          m_pattern(automaton.m_pattern.data()),
          m_depth(automaton.m_depth.data()),
          m_flags(automaton.m_flags.data()),
          m_columnCount(automaton.m_columnCount),
          m_tabled(automaton.m_tabled) {}

    CState Step(CState state, std::uint8_t letter) const {
      const std::uint32_t column = m_columns[letter];
      if (column == 0) return kStart;
      if (state >= m_tabled) return m_automaton->Step(state, letter);
      return m_table[static_cast<std::size_t>(state) * m_columnCount + column];
    }
    std::int32_t PatternAt(CState state) const { return m_pattern[state]; }
    std::size_t Depth(CState state) const { return m_depth[state]; }
    bool EndsPattern(CState state) const { return (m_flags[state] & kEndsPattern) != 0; }

   private:
    const CWordAutomaton* m_automaton = nullptr;
    const std::uint32_t* m_columns = nullptr;
    const CState* m_table = nullptr;
    const std::int32_t* m_pattern = nullptr;
    const std::uint8_t* m_depth = nullptr;
    const std::uint8_t* m_flags = nullptr;
    std::size_t m_columnCount = 1;
    CState m_tabled = 1;
  };

 private:
  static constexpr CState kNoChild = 0;  // the start is nobody's child
  static constexpr std::uint8_t kTerminal = 1;
  static constexpr std::uint8_t kEndsPattern = 2;
  static constexpr std::uint8_t kHoldsOther = 4;

  CState Child(CState state, std::uint8_t letter) const;
  // The step from a state whose children are all known, as built.
  CState BuildStep(CState state, std::uint8_t letter) const;
  void BuildLevels(std::span<const std::string_view> patterns);
  void SortGroups(std::span<const std::string_view> patterns, std::size_t depth,
                  std::vector<std::uint32_t>& active, std::vector<std::uint32_t>& scratch) const;
  CState AddState(CState parent, std::uint8_t letter);
  void BuildTable();
  void AddRows(CState end);

  // By state.
  std::vector<std::uint8_t> m_letter;
  std::vector<CState> m_firstChild;
  std::vector<std::uint16_t> m_childCount;
  std::vector<CState> m_fallback;
  std::vector<std::uint8_t> m_depth;
  std::vector<std::uint8_t> m_flags;
  std::vector<std::int32_t> m_pattern;
  // How many states there are so far, while the levels are built.
  std::size_t m_stateCount = 1;
  // The children of the start, by letter, where most steps of the build
  // end.
  std::array<CState, 256> m_startChildren{};
  // By pattern.
  std::vector<CState> m_ends;
  // The column of each letter in the table, 0 for a letter no pattern has.
  std::array<std::uint32_t, 256> m_columns{};
  std::size_t m_columnCount = 1;
  // States below this have a row in the table; while it is built, those
  // below m_rowsDone have theirs.
  CState m_tabled = 1;
  CState m_rowsDone = 0;
  std::vector<CState> m_table;
};
