// The size of the database while the source is read. Records are found by
// 32-bit offsets, so a database whose last record would start beyond 4 GiB
// cannot be written; the ledger tells at the line that makes it so, before
// anything is held that need not be, let alone written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "pdb/palm_database.h"

// The largest offset a record entry holds.
inline constexpr std::uint64_t kLargestRecordOffset = std::numeric_limits<std::uint32_t>::max();

// The offset of each record of the given sizes, in the file's order; none
// when one of them is beyond kLargestRecordOffset.
std::optional<std::vector<std::uint32_t>> RecordOffsets(std::span<const std::uint64_t> sizes);

class CSizeLedger {
 public:
  // A slot below the last record that is never set holds a record of
  // `emptySize` bytes (an empty word bucket).
  explicit CSizeLedger(std::uint64_t emptySize) : m_emptySize(emptySize) {}

  // Where the first of `count` records starts, behind the record list.
  static constexpr std::uint64_t FirstRecordOffset(std::size_t count) {
    return kDatabaseHeaderSize + kRecordEntrySize * std::uint64_t{count} + kRecordListGapSize;
  }

  // Record `index` now has `size` bytes. Inline for a record that is
  // there already, as a word's bucket mostly is: this runs for every line.
  void SetRecordSize(std::size_t index, std::uint64_t size) {
    if (index >= m_sizes.size()) return AddRecords(index, size);
    m_total += size - m_sizes[index];
    m_sizes[index] = size;
  }
  // Record `index` grew by `bytes`.
  void Grow(std::size_t index, std::uint64_t bytes) { SetRecordSize(index, SizeOf(index) + bytes); }
  std::uint64_t SizeOf(std::size_t index) const {
    return index < m_sizes.size() ? m_sizes[index] : m_emptySize;
  }

  // Where the last record starts: the largest offset the file needs.
  std::uint64_t LastOffset() const {
    if (m_sizes.empty()) return FirstRecordOffset(0);
    return FirstRecordOffset(m_sizes.size()) + m_total - m_sizes.back();
  }
  bool FitsTheFormat() const { return LastOffset() <= kLargestRecordOffset; }
  // Where a record behind the last would start, were the record list no
  // longer: the end of the file as it stands.
  std::uint64_t EndOffset() const { return FirstRecordOffset(m_sizes.size()) + m_total; }

 private:
  void AddRecords(std::size_t index, std::uint64_t size);

  std::uint64_t m_emptySize;
  std::vector<std::uint64_t> m_sizes;
  std::uint64_t m_total = 0;
};
