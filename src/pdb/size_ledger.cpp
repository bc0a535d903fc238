#include "pdb/size_ledger.h"

#include "pdb/palm_database.h"

namespace {

using plexary::kGapSize;
using plexary::kHeaderSize;
using plexary::kRecordEntrySize;

std::uint64_t FirstRecordOffset(std::size_t count) {
  return kHeaderSize + kRecordEntrySize * std::uint64_t{count} + kGapSize;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> RecordOffsets(std::span<const std::uint64_t> sizes) {
  std::vector<std::uint32_t> offsets;
  offsets.reserve(sizes.size());
  std::uint64_t offset = FirstRecordOffset(sizes.size());
  for (const std::uint64_t size : sizes) {
    if (offset > kLargestRecordOffset) return std::nullopt;
    offsets.push_back(static_cast<std::uint32_t>(offset));
    offset += size;
  }
  return offsets;
}

void CSizeLedger::SetRecordSize(std::size_t index, std::uint64_t size) {
  if (index >= m_sizes.size()) {
    m_total += m_emptySize * (index + 1 - m_sizes.size());
    m_sizes.resize(index + 1, m_emptySize);
  }
  m_total += size - m_sizes[index];
  m_sizes[index] = size;
}

std::uint64_t CSizeLedger::LastOffset() const {
  if (m_sizes.empty()) return FirstRecordOffset(0);
  return FirstRecordOffset(m_sizes.size()) + m_total - m_sizes.back();
}
