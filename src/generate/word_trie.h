// The words a grid must show only where they were put (the puzzle's words)
// or nowhere (the forbidden ones), each read both ways, as one tree of
// letters: telling whether a new letter completes any of them costs about
// the length of the longest word, however many words there are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CWordTrie {
 public:
  static constexpr std::int32_t kNoWord = -1;
  static constexpr std::int32_t kForbidden = -2;
  static constexpr std::uint32_t kRoot = 0;
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  CWordTrie();

  // Adds `word` and its reverse, both ending in a node that names `id` (a
  // puzzle word's index, or kForbidden). A node keeps the first id given.
  void Add(std::string_view word, std::int32_t id);

  // Lays the tree out for lookups once all words are in: a table per node
  // over the letters the words use, where that stays small. Adding a word
  // afterwards undoes it.
  void Freeze();

  // The node reached from `node` by `letter`, or kNone.
  std::uint32_t Child(std::uint32_t node, std::uint8_t letter) const {
    if (m_dense.empty()) return HashedChild(node, letter);
    const std::uint32_t column = m_letterColumns[letter];
    if (column == 0) return kNone;
    return m_dense[static_cast<std::size_t>(node) * m_letterCount + column - 1];
  }
  // What ends at `node`: kNoWord, kForbidden or a puzzle word's index.
  std::int32_t WordAt(std::uint32_t node) const { return m_ends[node]; }
  // The length of the longest word added.
  std::size_t LongestWord() const { return m_longest; }

 private:
  std::uint32_t HashedChild(std::uint32_t node, std::uint8_t letter) const;
  void AddOneWay(std::string_view word, bool backwards, std::int32_t id);
  std::size_t SlotOf(std::uint64_t key) const;
  void Grow();

  std::vector<std::int32_t> m_ends;  // by node
  // Edges in one open-addressed table: key (node + 1) << 8 | letter, so
  // that no key is 0, the mark of a free slot.
  std::vector<std::uint64_t> m_keys;
  std::vector<std::uint32_t> m_children;
  std::size_t m_edges = 0;
  // After Freeze: the child of node n by the letter of column c (counting
  // from 1; 0 for a letter no word uses) at n * m_letterCount + c - 1.
  std::vector<std::uint32_t> m_dense;
  std::array<std::uint32_t, 256> m_letterColumns{};
  std::size_t m_letterCount = 0;
  std::size_t m_longest = 0;
};
