#include "puzzle/word_set.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kFirstCapacity = 64;

template <typename T>
std::uint64_t Load(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The last up to 8 letters as one number, by loads that may overlap: a
// multiply per letter costs more than the rest of an insertion for the
// short words of a puzzle. The length is hashed apart, so overlapping
// reads of different lengths do not collide by construction.
std::uint64_t TailOf(const char* at, std::size_t size) {
  if (size >= 8) return Load<std::uint64_t>(at + size - 8);
  if (size >= 4) return Load<std::uint32_t>(at) << 32 | Load<std::uint32_t>(at + size - 4);
  if (size == 0) return 0;
  return std::uint64_t{static_cast<std::uint8_t>(at[0])} << 16 |
         std::uint64_t{static_cast<std::uint8_t>(at[size / 2])} << 8 |
         static_cast<std::uint8_t>(at[size - 1]);
}

std::uint32_t HashOf(std::string_view word) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ word.size();
  const auto mix = [&hash](std::uint64_t chunk) {
    hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  };
  std::size_t i = 0;
  for (; i + 8 < word.size(); i += 8) mix(Load<std::uint64_t>(word.data() + i));
  mix(TailOf(word.data(), word.size()));
  return static_cast<std::uint32_t>((hash ^ (hash >> 29)) >> 16);
}

std::size_t HomeOf(std::uint32_t hash, std::size_t capacity) {
  return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 32) & (capacity - 1);
}

}  // namespace

std::size_t CWordSet::SlotOf(std::string_view word, std::uint32_t hash,
                             const CPuzzle& puzzle) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = HomeOf(hash, m_slots.size());; slot = (slot + 1) & mask) {
    const CSlot& here = m_slots[slot];
    if (!Taken(here)) return slot;
    if (here.m_hash == hash && here.m_placement.m_length == word.size() &&
        puzzle.Reads(word, here.m_placement))
      return slot;
  }
}

bool CWordSet::Contains(std::string_view word, const CPuzzle& puzzle) const {
  if (m_count == 0) return false;
  return Taken(m_slots[SlotOf(word, HashOf(word), puzzle)]);
}

void CWordSet::Insert(std::string_view word, const CPlacement& placement, const CPuzzle& puzzle) {
  // At most half full, so a probe ends soon at an empty slot.
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  const std::uint32_t hash = HashOf(word);
  CSlot& slot = m_slots[SlotOf(word, hash, puzzle)];
  if (Taken(slot)) return;
  slot = {hash, m_generation, placement};
  ++m_count;
}

void CWordSet::Clear() {
  // Emptying a large table costs as much as its size; a set that served a
  // large puzzle starts small again instead.
  if (m_slots.size() > 4 * kFirstCapacity) m_slots = {};
  m_count = 0;
  // After 2^32 - 1 sets, a slot of the first might pass for taken.
  if (++m_generation == 0) {
    std::fill(m_slots.begin(), m_slots.end(), CSlot{});
    m_generation = 1;
  }
}

void CWordSet::Grow() {
  std::vector<CSlot> old(m_slots.empty() ? kFirstCapacity : 2 * m_slots.size());
  old.swap(m_slots);
  const std::size_t mask = m_slots.size() - 1;
  for (const CSlot& slot : old) {
    if (!Taken(slot)) continue;
    std::size_t at = HomeOf(slot.m_hash, m_slots.size());
    while (Taken(m_slots[at])) at = (at + 1) & mask;
    m_slots[at] = slot;
  }
}
