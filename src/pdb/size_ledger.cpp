/*
 * Sums record sizes into start offsets, and extends the ledger when a record past its end is set.
 */
#include "pdb/size_ledger.h"

#include "pdb/palm_database.h"

std::optional<std::vector<std::uint32_t>> RecordOffsets(std::span<const std::uint64_t> sizes) {
  std::vector<std::uint32_t> offsets;
  offsets.reserve(sizes.size());
  std::uint64_t offset = CSizeLedger::FirstRecordOffset(sizes.size());
  for (const std::uint64_t size : sizes) {
    if (offset > kLargestRecordOffset) return std::nullopt;
    offsets.push_back(static_cast<std::uint32_t>(offset));
    offset += size;
  }
  return offsets;
}

void CSizeLedger::AddRecords(std::size_t index, std::uint64_t size) {
  // Must precede the resize: with 2 records, index 4 adds three empty sizes, the last of which
  // SetRecordSize then replaces.
  m_total += m_emptySize * (index + 1 - m_sizes.size());
  m_sizes.resize(index + 1, m_emptySize);
  SetRecordSize(index, size);
}
