// One grid being made: its letters, with a border of free cells all round,
// the places of the words put in so far, and the check that no word reads
// anywhere but at its own place and no forbidden word reads at all.
//
// A free cell holds 0. No word holds a zero byte, so a word read along a
// line of the grid ends at a free cell or at the border alike, and a scan
// needs no bounds check. A word can only come to read somewhere new through
// a letter just written, so only the lines through new letters are scanned,
// with the automata of the words (both ways round: pattern 2i is word i,
// 2i + 1 its reverse) and of the forbidden words.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generate/word_automaton.h"

class CGridBoard {
 public:
  // The words of the puzzle to make: `words` holds each of `texts` both
  // ways round; all three must outlive the use. The board keeps its
  // storage from one puzzle to the next.
  void Bind(const CWordAutomaton& words, std::span<const std::string> texts,
            const CWordAutomaton& forbidden, std::size_t longestForbidden);

  // An empty grid of width x height, sides of 1 to 255.
  void Reset(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  std::size_t Pitch() const { return m_pitch; }
  std::size_t OffsetOf(std::int32_t column, std::int32_t row) const {
    return (static_cast<std::size_t>(row) + 1) * m_pitch + static_cast<std::size_t>(column) + 1;
  }
  const std::uint8_t& At(std::size_t offset) const { return m_cells[offset]; }
  void Set(std::size_t offset, std::uint8_t letter) { m_cells[offset] = letter; }
  // The distance to the next cell in direction code d.
  std::ptrdiff_t Stride(std::size_t direction) const { return m_strides[direction]; }
  // The four axes, each as the stride that steps forwards in row-major
  // order (east, south, southeast, southwest): every word reads along one
  // of them, forwards or backwards.
  static constexpr std::size_t kAxes = 4;
  std::ptrdiff_t AxisStride(std::size_t axis) const { return m_axisStrides[axis]; }

  const CWordAutomaton& Words() const { return *m_words; }
  const CWordAutomaton& Forbidden() const { return *m_forbidden; }
  bool HasForbidden() const { return !m_forbidden->IsEmpty(); }
  // The longest word of either kind: how far back from a letter a word
  // through it can start.
  std::size_t Reach() const { return m_longest; }
  std::size_t WordCount() const { return m_texts.size(); }
  std::size_t LengthOf(std::size_t word) const { return m_texts[word].size(); }

  // The letters of `word` from `start` in direction code `direction` that
  // are there already, or none when one differs or all are. Requires the
  // word to lie inside the grid there, as Place does.
  std::optional<std::size_t> Crossings(std::size_t word, std::size_t direction,
                                       std::size_t start) const;
  // Puts `word` in there, when its letters agree with the grid and, if
  // `checked`, no word then reads anywhere but at its place. Returns false,
  // changing nothing, when it cannot. Unchecked, a word may come to read
  // twice, which the reading of the filled grid then finds.
  bool Place(std::size_t word, std::size_t direction, std::size_t start, bool checked = true);
  // Takes out the word placed last, and its letters that no earlier word
  // had put there.
  void RemoveLast();
  bool IsPlaced(std::size_t word) const { return m_places[word].m_placed; }
  std::size_t PlacedCount() const { return m_stack.size(); }

  // True when the word ending at `offset` along `stride` as pattern
  // `pattern` reads at a place that is not its own.
  bool IsStray(std::int32_t pattern, std::size_t offset, std::ptrdiff_t stride) const;
  // True when a stray or forbidden word ends in the run of letters from
  // `from` to `to` (forwards along `stride`), the scan starting afresh at
  // `from`.
  bool ClashesIn(std::size_t from, std::size_t to, std::ptrdiff_t stride) const;
  // All cells, border included, and the same put back: a placing kept
  // while its fill is tried again.
  const std::vector<std::uint8_t>& Cells() const { return m_cells; }
  void RestoreCells(const std::vector<std::uint8_t>& cells) {
    std::copy(cells.begin(), cells.end(), m_cells.begin());
  }
  // The grid, row 0 first, without the border.
  std::vector<std::uint8_t> Letters() const;

 private:
  struct CPlace {
    bool m_placed = false;
    std::size_t m_first = 0;
    std::size_t m_last = 0;
  };
  struct CPlaced {
    std::size_t m_word;
    std::size_t m_writtenBefore;
  };
  bool ClashesThrough(std::size_t first, std::size_t last, std::ptrdiff_t stride) const;
  // The run of letters around the cells from `first` to `last` along
  // `stride` (forwards) that a word through one of them can lie in.
  std::pair<std::size_t, std::size_t> RunAround(std::size_t first, std::size_t last,
                                                std::ptrdiff_t stride) const;

  const CWordAutomaton* m_words = nullptr;
  std::span<const std::string> m_texts;
  const CWordAutomaton* m_forbidden = nullptr;
  CWordAutomaton::CView m_wordsView;
  CWordAutomaton::CView m_forbiddenView;
  std::size_t m_longest = 0;

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::size_t m_pitch = 0;
  std::vector<std::uint8_t> m_cells;
  std::array<std::ptrdiff_t, 8> m_strides{};
  std::array<std::ptrdiff_t, kAxes> m_axisStrides{};
  std::vector<CPlace> m_places;
  std::vector<CPlaced> m_stack;
  // The cells each placed word wrote, in the order of m_stack.
  std::vector<std::size_t> m_written;
};
