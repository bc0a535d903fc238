// The words a puzzle lists so far, so that a repeated word is known before
// it is searched again: a word's placement depends on its letters alone,
// so a word seen before lies where it lay then, and telling that costs
// the same for the last of 65,535 words as for the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CWordSet {
 public:
  // Adds `word`. Returns false, changing nothing, when it is there already.
  bool Insert(std::string_view word);
  // Empties the set, keeping its storage unless it grew large.
  void Clear();

 private:
  // A slot is taken when its generation is the set's: Clear empties every
  // slot at once by starting a new generation.
  struct CSlot {
    std::uint32_t m_hash = 0;
    std::uint32_t m_generation = 0;
    std::uint32_t m_offset = 0;
    std::uint32_t m_length = 0;
  };
  bool Taken(const CSlot& slot) const { return slot.m_generation == m_generation; }

  std::string_view TextOf(const CSlot& slot) const {
    return {m_text.data() + slot.m_offset, slot.m_length};
  }
  void Grow();

  // Open addressing over a hash of the letters; the letters themselves lie
  // one after the other in m_text.
  std::vector<CSlot> m_slots;
  std::vector<char> m_text;
  std::size_t m_count = 0;
  std::uint32_t m_generation = 1;
};
