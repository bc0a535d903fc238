/*
 * Keeps a set of placements as 32-bit keys in an open-addressed table with linear probing. A slot
 * counts as taken only while its generation matches the set's, so Reset normally empties the table
 * by raising m_generation instead of clearing slots; InsertOther and Grow both rest on that.
 */
#include "puzzle/placement_set.h"

#include <algorithm>

namespace {

// Must be a power of two, as HomeOf and the probes wrap with capacity - 1 as a mask; Grow only
// doubles it.
constexpr std::size_t kFirstCapacity = 64;
// A table larger than this is let go rather than emptied.
constexpr std::size_t kLargest = 4 * kFirstCapacity;

std::uint32_t KeyOf(const CPlacement& placement) {
  // Column 3, row 5, length 7 and direction 2 give 0x03050702.
  return static_cast<std::uint32_t>(placement.m_column) << 24 |
         static_cast<std::uint32_t>(placement.m_row) << 16 |
         static_cast<std::uint32_t>(placement.m_length) << 8 | placement.m_direction;
}

std::size_t HomeOf(std::uint32_t key, std::size_t capacity) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (capacity - 1);
}

}  // namespace

void CPlacementSet::Reset(std::int32_t width, std::int32_t height) {
  const std::size_t starts =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kDirectionSteps.size();
  if (m_firstAt.capacity() < starts) {
    m_firstAt.Resize(starts);
    std::fill_n(m_firstAt.data(), starts, std::uint8_t{0});
  } else {
    // Clears only the part the last Reset laid out; entries past m_used must be zero already.
    std::fill_n(m_firstAt.data(), m_used, std::uint8_t{0});
  }
  m_used = starts;
  m_height = height;
  if (m_slots.size() > kLargest) m_slots = {};
  m_count = 0;
  // After 2^32 - 1 sets, a slot of the first might pass for taken.
  if (++m_generation == 0) {
    std::fill(m_slots.begin(), m_slots.end(), CSlot{});
    m_generation = 1;
  }
}

bool CPlacementSet::InsertOther(const CPlacement& placement) {
  const std::uint32_t key = KeyOf(placement);
  // At most half full, so a probe ends soon at an empty slot.
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  // Taken after Grow, which changes the size: the 33rd entry in 64 slots makes 66 > 64 and doubles
  // them.
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = HomeOf(key, m_slots.size());; slot = (slot + 1) & mask) {
    CSlot& here = m_slots[slot];
    if (here.m_generation != m_generation) {
      here = {key, m_generation};
      ++m_count;
      return true;
    }
    if (here.m_key == key) return false;
  }
}

void CPlacementSet::Grow() {
  std::vector<CSlot> old(m_slots.empty() ? kFirstCapacity : 2 * m_slots.size());
  old.swap(m_slots);
  const std::size_t mask = m_slots.size() - 1;
  for (const CSlot& slot : old) {
    // Slots left from before the last Reset are dropped here.
    if (slot.m_generation != m_generation) continue;
    std::size_t at = HomeOf(slot.m_key, m_slots.size());
    while (m_slots[at].m_generation == m_generation) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}
