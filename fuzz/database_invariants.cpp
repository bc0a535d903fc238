/*
 * Re-checks a decoded database against the raw bytes it came from and returns the first
 * disagreement as text, or an empty string. Three passes run in a fixed order: the record list,
 * then record 0, then the remaining records as buckets. The first pass proves that the records lie
 * inside the file, and the later two read at record offsets on the strength of that. Each pass
 * compares the decoded values with the bytes and also recomputes sizes from the decoded contents,
 * so that records and blocks must tile their space exactly.
 */
#include "database_invariants.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::size_t kRecordListStart = 78;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kGapSize = 2;
constexpr std::size_t kCatalogueHeaderSize = 158;
constexpr std::array<std::uint8_t, 6> kCatalogueLead = {0x01, 0x00, 0x00, 0x00, 0x00, 0x9E};
constexpr std::size_t kBlockHeaderSize = 30;
constexpr std::size_t kPlacementSize = 4;
constexpr std::size_t kBucketOverhead = 5;  // entry count, zero, end mark
constexpr std::size_t kEntryOverhead = 2;   // the two terminating zeros

std::string Number(std::size_t value) { return std::to_string(value); }

// Reads that stay inside the file whatever the decoder claimed, so that a
// lying decoder shows as a broken invariant rather than as a bad read.
class CRawFile {
 public:
  // Holds a view, not a copy, so the file's bytes must outlive this object.
  explicit CRawFile(std::span<const std::uint8_t> file) : m_file(file) {}

  bool Holds(std::size_t at, std::size_t count) const {
    // Testing `at` first keeps the subtraction from wrapping, and subtracting instead of adding
    // `count` to `at` keeps huge values from overflowing into a pass.
    return at <= m_file.size() && count <= m_file.size() - at;
  }
  // No bounds check here or in the wider reads: the caller must have established the range first.
  std::size_t U8(std::size_t at) const { return m_file[at]; }
  // Big-endian: bytes 01 2C give 1 * 256 + 44 = 300.
  std::size_t U16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
  std::size_t U24(std::size_t at) const { return U8(at) << 16 | U16(at + 1); }
  std::size_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
  std::size_t Size() const { return m_file.size(); }

 private:
  std::span<const std::uint8_t> m_file;
};

std::string CheckRecordList(const CRawFile& raw, const CDecodedDatabase& database) {
  const auto& records = database.m_records;
  if (database.m_fileSize != raw.Size()) return "the decoded file size is not the file's";
  if (records.empty()) return "no record, not even the catalogue";
  const std::size_t count = records.size();
  // Three records give 78 + 8 * 3 + 2 = 104, the offset where record 0 must start.
  const std::size_t dataStart = kRecordListStart + kEntrySize * count + kGapSize;
  // Has to precede the reads below, which all lie before dataStart.
  if (!raw.Holds(0, dataStart)) return "the record list runs past the end of the file";
  if (raw.U16(76) != count || database.m_header.m_recordCount != count)
    return "the header's record count is not the number of records";
  if (raw.U16(dataStart - kGapSize) != 0) return "the gap after the record list is not zero";
  std::size_t expected = dataStart;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kRecordListStart + kEntrySize * i;
    const std::string which = "record " + Number(i);
    if (raw.U32(entry) != records[i].m_offset)
      return which + ": decoded offset differs from its entry";
    // The ID is the last three bytes of the 8-byte entry; the byte at entry + 4 is not compared.
    if (raw.U24(entry + 5) != i) return which + ": its unique ID is not its index";
    if (records[i].m_offset != expected) return which + ": does not follow the one before it";
    if (!raw.Holds(records[i].m_offset, records[i].m_size))
      return which + ": runs past the end of the file";
    expected += records[i].m_size;
  }
  // With the records back to back, this rules out stray bytes after the last one.
  if (expected != raw.Size()) return "the last record does not end at the end of the file";
  return "";
}

// Needs CheckRecordList to have passed: there must be a record 0, and it must lie inside the file.
std::string CheckCatalogue(const CRawFile& raw, const CDecodedDatabase& database) {
  const CDecodedRecord& record = database.m_records[0];
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  const std::size_t base = record.m_offset;
  if (record.m_size < kCatalogueHeaderSize) return "record 0 is shorter than its header";
  for (std::size_t i = 0; i < kCatalogueLead.size(); ++i)
    if (raw.U8(base + i) != kCatalogueLead[i]) return "record 0 does not begin 01 00 00 00 00 9E";
  if (raw.U16(base + 6) != catalogue.m_puzzles.size() ||
      catalogue.m_puzzleCount != catalogue.m_puzzles.size())
    return "the puzzle count is not the number of puzzle blocks";
  std::size_t words = 0;
  for (const auto& bucket : database.m_buckets) words += bucket.m_entries.size();
  if (raw.U16(base + 8) != words || catalogue.m_wordCount != words)
    return "the word count is not the number of bucket entries";

  std::size_t position = base + kCatalogueHeaderSize;
  for (std::size_t p = 0; p < catalogue.m_puzzles.size(); ++p) {
    const CDecodedPuzzle& puzzle = catalogue.m_puzzles[p];
    const std::string which = "puzzle " + Number(p + 1);
    const std::size_t cells = std::size_t{puzzle.m_width} * puzzle.m_height;
    // A 10 x 8 grid with 5 placements takes 30 + 80 + 4 * 5 = 130 bytes.
    const std::size_t size = kBlockHeaderSize + cells + kPlacementSize * puzzle.m_placements.size();
    if (puzzle.m_offset != position) return which + ": its block does not follow the one before";
    // Comes before the block's header is read; size is at least 30, so bytes 0 to 25 of the block
    // are then inside record 0.
    if (position + size > base + record.m_size) return which + ": its block runs out of record 0";
    if (raw.U16(position) != kBlockHeaderSize) return which + ": its block header length is not 30";
    if (raw.U8(position + 22) != puzzle.m_width || raw.U8(position + 23) != puzzle.m_height ||
        raw.U16(position + 24) != puzzle.m_placements.size())
      return which + ": decoded sizes differ from its block";
    if (puzzle.m_grid.size() != cells) return which + ": its grid is not width x height letters";
    for (const auto& placement : puzzle.m_placements) {
      if (placement.m_length == 0 || !PlacementFits(placement, puzzle.m_width, puzzle.m_height))
        return which + ": a placement leaves its grid";
    }
    position += size;
  }
  if (position != base + record.m_size) return "the puzzle blocks do not fill record 0";
  return "";
}

std::string CheckBuckets(const CRawFile& raw, const CDecodedDatabase& database) {
  const auto& records = database.m_records;
  // Also makes the index n - 1 below valid for every record after the first.
  if (database.m_buckets.size() + 1 != records.size())
    return "records 1 to the last are not all word buckets";
  for (std::size_t n = 1; n < records.size(); ++n) {
    const CDecodedBucket& bucket = database.m_buckets[n - 1];
    const std::string which = "bucket " + Number(n);
    if (bucket.m_wordLength != n) return which + ": decoded as the bucket of another length";
    // Five bytes at least, so the two-byte entry count can be read.
    if (records[n].m_size < kBucketOverhead) return which + ": shorter than an empty bucket";
    if (raw.U16(records[n].m_offset) != bucket.m_entries.size())
      return which + ": its entry count is not its number of entries";
    std::size_t size = kBucketOverhead;
    for (const auto& entry : bucket.m_entries) {
      if (entry.m_word.size() != n) return which + ": holds a word of another length";
      // Zeros terminate the parts of an entry, so one inside would end it early, and the size sum
      // below would not notice.
      if (entry.m_word.find('\0') != std::string::npos ||
          entry.m_text.find('\0') != std::string::npos)
        return which + ": an entry holds a zero byte";
      // In bucket 3, "dog" with "a loyal pet" adds 3 + 2 + 11 = 16, so alone it makes a record of
      // 21 bytes.
      size += n + kEntryOverhead + entry.m_text.size();
    }
    if (size != records[n].m_size) return which + ": its size is not what its entries need";
  }
  // The size test guards back(), which must not be called when record 0 stands alone and there are
  // no buckets.
  if (records.size() > 1 && database.m_buckets.back().m_entries.empty())
    return "the last bucket is empty";
  return "";
}

}  // namespace

std::string FindBrokenInvariant(std::span<const std::uint8_t> file,
                                const CDecodedDatabase& database) {
  const CRawFile raw(file);
  std::string broken = CheckRecordList(raw, database);
  // Runs only after a clean record list, since it indexes records[0] without testing for an empty
  // list.
  if (broken.empty()) broken = CheckCatalogue(raw, database);
  if (broken.empty()) broken = CheckBuckets(raw, database);
  return broken;
}
