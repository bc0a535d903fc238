#include "puzzle/placement_set.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
constexpr std::size_t kFirstCapacity = 64;

std::uint32_t KeyOf(const CPlacement& placement) {
  return static_cast<std::uint32_t>(placement.m_column) << 24 |
         static_cast<std::uint32_t>(placement.m_row) << 16 |
         static_cast<std::uint32_t>(placement.m_length) << 8 |
         placement.m_direction;
}

// The slot to probe first, from the high bits of a multiplicative hash;
// the capacity is a power of two.
std::size_t HomeOf(std::uint32_t key, std::size_t capacity) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) &
         (capacity - 1);
}

}  // namespace

bool CPlacementSet::Insert(const CPlacement& placement) {
  // At most half full, so a probe ends soon at an empty slot.
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  const std::uint32_t key = KeyOf(placement);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = HomeOf(key, m_slots.size());; slot = (slot + 1) & mask) {
    if (m_slots[slot] == key) return false;
    if (m_slots[slot] == kEmpty) {
      m_slots[slot] = key;
      ++m_count;
      return true;
    }
  }
}

void CPlacementSet::Clear() {
  // Emptying a large table costs as much as its size; a set that served a
  // large puzzle starts small again instead.
  if (m_slots.size() > 4 * kFirstCapacity) m_slots = {};
  std::fill(m_slots.begin(), m_slots.end(), kEmpty);
  m_count = 0;
}

void CPlacementSet::Grow() {
  std::vector<std::uint32_t> old(
      m_slots.empty() ? kFirstCapacity : 2 * m_slots.size(), kEmpty);
  old.swap(m_slots);
  const std::size_t mask = m_slots.size() - 1;
  for (const std::uint32_t key : old) {
    if (key == kEmpty) continue;
    std::size_t slot = HomeOf(key, m_slots.size());
    while (m_slots[slot] != kEmpty) slot = (slot + 1) & mask;
    m_slots[slot] = key;
  }
}
