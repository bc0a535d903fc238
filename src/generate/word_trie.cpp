/*
 * Builds a tree of letters from words read both ways and lays it out for quick stepping. A node is
 * an index into m_ends; AddOneWay follows the edges already there and makes nodes where they stop.
 * The edges sit in one linear-probed hash table, which Freeze copies into a flat node-by-letter
 * table for Child to read. Add clears that flat table, so Freeze belongs after the last Add; until
 * then lookups go through the hash.
 */
#include "generate/word_trie.h"

namespace {

constexpr std::size_t kFirstSlots = 256;
// Entries of the per-node tables at most (64 MiB); a larger tree keeps to
// the hashed edges.
constexpr std::size_t kLargestDenseTable = std::size_t{1} << 24;

// For the root and letter 65 the key is 1 << 8 | 65 = 321; Freeze takes it apart again as (321 >>
// 8) - 1 = 0 and 321 & 0xFF = 65.
std::uint64_t EdgeKey(std::uint32_t node, std::uint8_t letter) {
  return (static_cast<std::uint64_t>(node) + 1) << 8 | letter;
}

}  // namespace

CWordTrie::CWordTrie() : m_ends(1, kNoWord), m_keys(kFirstSlots, 0), m_children(kFirstSlots, 0) {}

void CWordTrie::Add(std::string_view word, std::int32_t id) {
  m_dense.clear();
  if (word.size() > m_longest) m_longest = word.size();
  AddOneWay(word, false, id);
  AddOneWay(word, true, id);
}

void CWordTrie::AddOneWay(std::string_view word, bool backwards, std::int32_t id) {
  std::uint32_t node = kRoot;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto letter = static_cast<std::uint8_t>(backwards ? word[word.size() - 1 - i] : word[i]);
    const std::uint32_t next = HashedChild(node, letter);
    if (next != kNone) {
      node = next;
      continue;
    }
    // Growing comes before SlotOf because it moves the slots. At most half of them are ever used
    // (256 slots take 128 edges, the 129th doubles them), so a probe always meets a free slot and
    // ends.
    if (2 * (m_edges + 1) > m_keys.size()) Grow();
    const auto created = static_cast<std::uint32_t>(m_ends.size());
    m_ends.push_back(kNoWord);
    const std::uint64_t key = EdgeKey(node, letter);
    const std::size_t slot = SlotOf(key);
    m_keys[slot] = key;
    m_children[slot] = created;
    ++m_edges;
    node = created;
  }
  if (m_ends[node] == kNoWord) m_ends[node] = id;
}

std::size_t CWordTrie::SlotOf(std::uint64_t key) const {
  // The mask needs a size that is a power of two: it starts at 256 and only doubles.
  const std::size_t mask = m_keys.size() - 1;
  auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
  while (m_keys[slot] != 0 && m_keys[slot] != key) slot = (slot + 1) & mask;
  return slot;
}

std::uint32_t CWordTrie::HashedChild(std::uint32_t node, std::uint8_t letter) const {
  const std::uint64_t key = EdgeKey(node, letter);
  const std::size_t slot = SlotOf(key);
  return m_keys[slot] == key ? m_children[slot] : kNone;
}

void CWordTrie::Grow() {
  std::vector<std::uint64_t> keys(2 * m_keys.size(), 0);
  std::vector<std::uint32_t> children(keys.size(), 0);
  keys.swap(m_keys);
  children.swap(m_children);
  // SlotOf already probes the larger table here, so the old slot numbers no longer hold and each
  // key is placed anew.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) continue;
    const std::size_t slot = SlotOf(keys[i]);
    m_keys[slot] = keys[i];
    m_children[slot] = children[i];
  }
}

void CWordTrie::Freeze() {
  m_letterColumns.fill(0);
  m_letterCount = 0;
  for (const std::uint64_t key : m_keys) {
    if (key == 0) continue;
    std::uint32_t& column = m_letterColumns[key & 0xFF];
    if (column == 0) column = static_cast<std::uint32_t>(++m_letterCount);
  }
  const std::size_t entries = m_ends.size() * m_letterCount;
  m_dense.clear();
  if (m_letterCount == 0 || entries > kLargestDenseTable) return;
  m_dense.assign(entries, kNone);
  for (std::size_t slot = 0; slot < m_keys.size(); ++slot) {
    const std::uint64_t key = m_keys[slot];
    if (key == 0) continue;
    const auto node = static_cast<std::size_t>((key >> 8) - 1);
    // With 5 letters in use, node 2 and column 3 go to entry 2 * 5 + 3 - 1 = 12.
    m_dense[node * m_letterCount + m_letterColumns[key & 0xFF] - 1] = m_children[slot];
  }
}
