/*
 * Turns the bytes of a database file into a view of its header, records, puzzles and word buckets,
 * stopping at the first disagreement with the format. CDecoder does this in a fixed order, and
 * later stages rely on offsets and counts that earlier ones have checked. Its stages share the
 * file span, the view being filled and the error, and hand a failure up as a false return. The
 * DecodeDatabase overloads wrap the class for different inputs and results; an owning result is
 * copied from a view. LargestFileFor stands apart: it derives a size limit from the first bytes
 * without checking the format.
 */
#include "inspect/database_decoder.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "inspect/palm_text.h"

namespace {

// The layout's numbers are this reader's own, not the writer's: it holds
// the writer to the format, so it must not share the writer's mistakes.
constexpr std::size_t kFileHeaderSize = 78;
constexpr std::size_t kNameFieldSize = 32;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kGapSize = 2;
constexpr std::string_view kExpectedType = "PXLT";
constexpr std::string_view kExpectedCreator = "TQRN";

constexpr std::size_t kCatalogueHeaderSize = 158;
constexpr std::array<std::uint8_t, 6> kCatalogueLead = {0x01, 0x00, 0x00, 0x00, 0x00, 0x9E};
constexpr std::size_t kInfoFieldOffset = 30;
constexpr std::size_t kInfoFieldSize = 128;
constexpr std::size_t kBlockHeaderSize = 30;
constexpr std::size_t kPlacementSize = 4;

// A bucket with no entries is still its 4-byte header and the one-byte end mark, so 5 bytes is the
// least a bucket record can have.
constexpr std::size_t kEmptyBucketSize = 5;
constexpr std::size_t kBucketHeaderSize = 4;

// The largest size_t serves as "not found", since offset 0 is a valid result of a search.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string Number(std::size_t value) { return std::to_string(value); }

std::string Quoted(std::string_view text) { return "\"" + PalmTextToUtf8(text) + "\""; }

// Splits each byte into its high and low four bits, so 0x9E becomes "9E" and the bytes 1 and 0x9E
// become "01 9E".
std::string HexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t byte : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 15]);
  }
  return out;
}

// Only a count of exactly 1 takes the singular; zero reads "0 bytes".
std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return Number(count) + " " + std::string(count == 1 ? one : many);
}

std::string GridSize(int width, int height) {
  return Number(static_cast<std::size_t>(width)) + " x " + Number(static_cast<std::size_t>(height));
}

// Packs the four one-byte fields side by side, so two placements give the same number only if they
// agree in all four. Column 3, row 2, length 5, direction 1 gives 0x03020501. DecodePuzzle uses
// the number as its key for finding repeats.
std::uint32_t PackPlacement(const CDecodedPlacement& p) {
  return static_cast<std::uint32_t>(p.m_column) << 24 | static_cast<std::uint32_t>(p.m_row) << 16 |
         static_cast<std::uint32_t>(p.m_length) << 8 | p.m_direction;
}

// One pass over the file. Every read goes through U8..U32 or Text, and
// each caller has checked beforehand that the bytes lie inside the file.
class CDecoder {
 public:
  CDecoder(std::span<const std::uint8_t> file, CDatabaseView& database, CDecodeError& error)
      : m_file(file), m_database(database), m_error(error) {}

  // The view is emptied first, so nothing from an earlier decoding survives in it. The && chain
  // stops at the first stage that fails, and its order matters: the record list needs the header's
  // count, the later stages need the record offsets and sizes, and the totals need both catalogue
  // and buckets. On success m_error is left as it was.
  bool Decode() {
    m_database = CDatabaseView{};
    m_database.m_file = m_file;
    m_database.m_fileSize = m_file.size();
    return DecodeHeader() && DecodeRecordList() && DecodeCatalogue() && DecodeBuckets() &&
           CheckTotals();
  }

 private:
  // Returns false whatever it is given, so a check can record its fault and leave its method in
  // one statement.
  bool Fail(std::size_t offset, std::string message) {
    m_error.m_offset = offset;
    m_error.m_message = std::move(message);
    return false;
  }

  // Indexing a span checks no bounds, so the caller's own size check is what keeps this read
  // inside the file.
  std::uint8_t U8(std::size_t at) const { return m_file[at]; }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(U8(at) << 8 | U8(at + 1));
  }
  // Joins one high byte to a 16-bit number: 01 02 03 gives 0x010203. DecodeRecordList needs this
  // width for the unique IDs.
  std::uint32_t U24(std::size_t at) const {
    return static_cast<std::uint32_t>(U8(at)) << 16 | static_cast<std::uint32_t>(U16(at + 1));
  }
  // The upper half is widened to unsigned before the shift; shifted as a promoted int, a value of
  // 0x8000 or more would reach the sign bit.
  std::uint32_t U32(std::size_t at) const {
    return static_cast<std::uint32_t>(U16(at)) << 16 | U16(at + 2);
  }
  // The result points into the file and copies nothing, so it is valid only as long as the file's
  // bytes are.
  std::string_view Text(std::size_t at, std::size_t count) const {
    return {reinterpret_cast<const char*>(m_file.data()) + at, count};
  }
  // The first byte in [at, at + count) that is (or is not) zero, or kNone.
  std::size_t FindZero(std::size_t at, std::size_t count) const {
    // The result is an offset in the whole file, not in the searched part, so it can go straight
    // to Fail or Text. An empty range yields kNone.
    const auto bytes = m_file.subspan(at, count);
    const auto found = std::find(bytes.begin(), bytes.end(), 0);
    return found == bytes.end() ? kNone : at + static_cast<std::size_t>(found - bytes.begin());
  }
  std::size_t FindNonZero(std::size_t at, std::size_t count) const {
    const auto bytes = m_file.subspan(at, count);
    const auto found =
        std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
    return found == bytes.end() ? kNone : at + static_cast<std::size_t>(found - bytes.begin());
  }

  // A zero-terminated text in a fixed field, zero bytes after it.
  bool DecodeFixedText(std::size_t at, std::size_t width, std::string_view what,
                       std::string& text) {
    const std::size_t end = FindZero(at, width);
    if (end == kNone)
      return Fail(at, "the " + std::string(what) + " fills its " + Number(width) +
                          "-byte field without a terminating zero byte");
    // The text stops before its zero byte. For a 32-byte field at 0 holding "ab", end is 2 and the
    // text is bytes 0 and 1.
    text = Text(at, end - at);
    // The search starts at the terminator itself, which passes as a zero, and covers the rest of
    // the field: with end at 2 in a 32-byte field, the 30 bytes from 2 to 31.
    const std::size_t stray = FindNonZero(end, at + width - end);
    if (stray != kNone)
      return Fail(stray,
                  "the " + std::string(what) + " field holds bytes other than zero after its text");
    return true;
  }

  bool DecodeHeader() {
    // This one size check covers the fixed offsets read below, the last of which is the two-byte
    // count at 76 and 77.
    if (m_file.size() < kFileHeaderSize)
      return Fail(m_file.size(), "the file is " + Plural(m_file.size(), "byte", "bytes") +
                                     " long and ends inside the 78-byte database header");
    // The fields are stored before their values are judged, so after a bad type or creator the
    // caller can still see the whole header.
    CDecodedHeader& header = m_database.m_header;
    if (!DecodeFixedText(0, kNameFieldSize, "database name", header.m_name)) return false;
    header.m_attributes = U16(32);
    header.m_version = U16(34);
    header.m_creationDate = U32(36);
    header.m_modificationDate = U32(40);
    header.m_backupDate = U32(44);
    header.m_modificationNumber = U32(48);
    header.m_appInfoOffset = U32(52);
    header.m_sortInfoOffset = U32(56);
    header.m_type = Text(60, 4);
    header.m_creator = Text(64, 4);
    header.m_uniqueIdSeed = U32(68);
    header.m_nextRecordList = U32(72);
    header.m_recordCount = U16(76);
    if (header.m_appInfoOffset != 0)
      return Fail(52, "the header points to an application info block at offset " +
                          Number(header.m_appInfoOffset) + "; a plexary database has none");
    if (header.m_sortInfoOffset != 0)
      return Fail(56, "the header points to a sort info block at offset " +
                          Number(header.m_sortInfoOffset) + "; a plexary database has none");
    if (header.m_type != kExpectedType)
      return Fail(60, "the database type is " + Quoted(header.m_type) + ", not \"PXLT\"");
    if (header.m_creator != kExpectedCreator)
      return Fail(64, "the creator is " + Quoted(header.m_creator) + ", not \"TQRN\"");
    if (header.m_nextRecordList != 0)
      return Fail(72, "the header links a further record list at offset " +
                          Number(header.m_nextRecordList) +
                          "; a plexary database keeps all its record entries in one list");
    // A count of at least 1 is a precondition of the later stages: they take record 0 and the last
    // record without asking whether the list is empty.
    if (header.m_recordCount == 0)
      return Fail(76, "the database holds no records, not even the catalogue record");
    return true;
  }

  bool DecodeRecordList() {
    const std::size_t count = m_database.m_header.m_recordCount;
    // Each record adds 8 bytes to the list, so with 3 records the data starts at 78 + 24 + 2 =
    // 104.
    const std::size_t dataStart = kFileHeaderSize + kEntrySize * count + kGapSize;
    if (m_file.size() < dataStart)
      return Fail(m_file.size(), "the file ends inside the record list: " +
                                     Plural(count, "record entry", "record entries") +
                                     " and the 2-byte gap end at offset " + Number(dataStart) +
                                     ", but the file is " + Number(m_file.size()) + " bytes long");
    const std::size_t stray = FindNonZero(dataStart - kGapSize, kGapSize);
    if (stray != kNone)
      return Fail(stray, "the two bytes between the record list and the records are not zero");

    auto& records = m_database.m_records;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = kFileHeaderSize + kEntrySize * i;
      CDecodedRecord record;
      record.m_offset = U32(at);
      record.m_attributes = U8(at + 4);
      record.m_uniqueId = U24(at + 5);
      const std::string which = "record " + Number(i);
      if (record.m_uniqueId != i)
        return Fail(at + 5, which + " has the unique ID " + Number(record.m_uniqueId) +
                                "; every record's unique ID is its index");
      // With record 0 tied to the end of the list and later offsets never allowed to go back, no
      // record can overlap the header or the list.
      if (i == 0 && record.m_offset != dataStart)
        return Fail(at, "record 0 begins at offset " + Number(record.m_offset) +
                            ", but the records start right after the record list, at offset " +
                            Number(dataStart));
      // An offset equal to the file size is let through: it means a record of no bytes, which the
      // size checks of DecodeCatalogue and DecodeBucket then turn away.
      if (record.m_offset > m_file.size())
        return Fail(at, which + " begins at offset " + Number(record.m_offset) +
                            ", beyond the end of the file (" + Number(m_file.size()) + " bytes)");
      // This must come before the subtraction below, which is unsigned and would wrap to a huge
      // size if an offset went backwards. Equal offsets pass and give the earlier record a size of
      // 0.
      if (i > 0 && record.m_offset < records.back().m_offset)
        return Fail(at, which + " begins at offset " + Number(record.m_offset) +
                            ", before record " + Number(i - 1) + " (at offset " +
                            Number(records.back().m_offset) + ")");
      // An entry stores no size, so a record's size is known only once the next one's offset is:
      // offsets 104 and 300 make the first record 196 bytes long.
      if (i > 0) records.back().m_size = record.m_offset - records.back().m_offset;
      records.push_back(record);
    }
    // The last record has no successor and runs to the end of the file. The offset check in the
    // loop keeps this difference from going below zero.
    records.back().m_size = m_file.size() - records.back().m_offset;
    return true;
  }

  bool DecodeCatalogue() {
    const CDecodedRecord& record = m_database.m_records[0];
    const std::size_t base = record.m_offset;
    const std::size_t size = record.m_size;
    CCatalogueView& catalogue = m_database.m_catalogue;
    // The fixed offsets read from here to the info text all lie within these first 158 bytes, so
    // the record is measured once, before any of them is used.
    if (size < kCatalogueHeaderSize)
      return Fail(base + size, "record 0 is " + Plural(size, "byte", "bytes") +
                                   " long, shorter than the 158-byte catalogue header");
    for (std::size_t i = 0; i < kCatalogueLead.size(); ++i) {
      if (U8(base + i) != kCatalogueLead[i])
        return Fail(base + i, "the catalogue record begins " +
                                  HexBytes(m_file.subspan(base, kCatalogueLead.size())) +
                                  ", not 01 00 00 00 00 9E");
    }
    catalogue.m_puzzleCount = U16(base + 6);
    catalogue.m_wordCount = U16(base + 8);
    const std::size_t stray = FindNonZero(base + 10, 20);
    if (stray != kNone)
      return Fail(stray, "the catalogue header's reserved bytes 10 to 29 are not all zero");
    if (!DecodeFixedText(base + kInfoFieldOffset, kInfoFieldSize, "info text", catalogue.m_info))
      return false;

    // Counts from the start of the record, not of the file. DecodePuzzle moves it on by a whole
    // block when that block has passed its checks.
    std::size_t position = kCatalogueHeaderSize;
    for (std::size_t p = 0; p < catalogue.m_puzzleCount; ++p) {
      // Tested before each block, so a record that ends exactly between two blocks is reported as
      // holding too few puzzles, not as a block cut short.
      if (position == size)
        return Fail(base + position, "the catalogue announces " + Number(catalogue.m_puzzleCount) +
                                         " puzzles, but its record ends after " +
                                         Plural(p, "puzzle block", "puzzle blocks"));
      if (!DecodePuzzle(p, base, size, position)) return false;
    }
    // The announced blocks must use up the record exactly; leftover bytes mean that the count and
    // the contents disagree.
    if (position != size)
      return Fail(
          base + position,
          "the catalogue record holds " + Plural(size - position, "byte", "bytes") + " after " +
              (catalogue.m_puzzleCount == 0 ? std::string("its header, which announces no puzzles")
                                            : "its last puzzle block (puzzle count " +
                                                  Number(catalogue.m_puzzleCount) + ")"));
    return true;
  }

  // The block of puzzle `index` at `position` in the catalogue record of
  // `size` bytes at `base`; moves `position` past it.
  bool DecodePuzzle(std::size_t index, std::size_t base, std::size_t size, std::size_t& position) {
    const std::string which = "puzzle " + Number(index + 1);
    const std::size_t block = base + position;
    const std::size_t recordEnd = base + size;
    // Position is below size here, as the caller has checked, so this cannot wrap. The checks that
    // follow subtract what is already accounted for from it, in steps that each rest on the one
    // before.
    const std::size_t left = size - position;
    if (left < kBlockHeaderSize)
      return Fail(recordEnd, which + ": its 30-byte block header from offset " + Number(block) +
                                 " runs past the end of the catalogue record at offset " +
                                 Number(recordEnd));
    const std::uint16_t headerLength = U16(block);
    if (headerLength != kBlockHeaderSize)
      return Fail(block,
                  which + ": its block header length is " + Number(headerLength) + ", not 30");
    std::size_t stray = FindNonZero(block + 2, 20);
    // The reserved bytes lie on both sides of the width, height and count at 22 to 25. The second
    // stretch is searched only if the first is all zero, so the earliest stray byte is the one
    // reported.
    if (stray == kNone) stray = FindNonZero(block + 26, 4);
    if (stray != kNone)
      return Fail(stray, which + ": the reserved bytes of its block header are not all zero");

    CPuzzleView puzzle;
    puzzle.m_offset = block;
    puzzle.m_width = U8(block + 22);
    puzzle.m_height = U8(block + 23);
    const std::size_t count = U16(block + 24);
    const int width = puzzle.m_width;
    const int height = puzzle.m_height;
    // Both zero is allowed and both nonzero is allowed; 0 x 5 or 5 x 0 is refused.
    if ((width == 0) != (height == 0))
      return Fail(block + 22, which + ": its grid is " + GridSize(width, height) +
                                  "; a grid without columns or rows has neither");

    // Two one-byte sides keep this at 255 * 255 = 65025 cells at most.
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t gridAt = block + kBlockHeaderSize;
    if (left - kBlockHeaderSize < cells)
      return Fail(recordEnd, which + ": its " + GridSize(width, height) + " grid from offset " +
                                 Number(gridAt) +
                                 " runs past the end of the catalogue record at offset " +
                                 Number(recordEnd));
    puzzle.m_grid = Text(gridAt, cells);
    const std::size_t zeroCell = FindZero(gridAt, cells);
    if (zeroCell != kNone) {
      // Cells are stored row by row, so the remainder is the column and the quotient the row: cell
      // 23 of a grid 10 wide is column 3, row 2. The width cannot be zero here, because an empty
      // grid has no cell to find.
      const std::size_t cell = zeroCell - gridAt;
      return Fail(zeroCell, which + ": the grid cell at " +
                                DescribeCell(cell % static_cast<std::size_t>(width),
                                             cell / static_cast<std::size_t>(width)) +
                                " holds a zero byte");
    }

    const std::size_t placementsAt = gridAt + cells;
    if (left - kBlockHeaderSize - cells < kPlacementSize * count)
      return Fail(recordEnd, which + ": its " + Plural(count, "placement", "placements") +
                                 " from offset " + Number(placementsAt) +
                                 " run past the end of the catalogue record at offset " +
                                 Number(recordEnd));
    // Maps each packed placement to the index where it first occurred, so a repeat can name the
    // earlier word. Indices start at 0, and the messages add 1.
    std::unordered_map<std::uint32_t, std::size_t> seen;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t at = placementsAt + kPlacementSize * k;
      const CDecodedPlacement placement{U8(at), U8(at + 1), U8(at + 2), U8(at + 3)};
      if (!CheckPlacement(which + ", word " + Number(k + 1), at, placement, width, height))
        return false;
      const auto [earlier, fresh] = seen.emplace(PackPlacement(placement), k);
      if (!fresh)
        return Fail(at, which + ", word " + Number(k + 1) + ": it repeats word " +
                            Number(earlier->second + 1) +
                            " (same column, row, length and direction)");
    }
    // The list is handed only bytes whose placements have each passed the checks above.
    puzzle.m_placements = CPlacementList(m_file.subspan(placementsAt, kPlacementSize * count));
    // Position and the puzzle list change only after the whole block has passed, so a faulty
    // puzzle never appears in the view.
    position += kBlockHeaderSize + cells + kPlacementSize * count;
    m_database.m_catalogue.m_puzzles.push_back(puzzle);
    return true;
  }

  bool CheckPlacement(const std::string& which, std::size_t at, const CDecodedPlacement& placement,
                      int width, int height) {
    // The direction is checked first, because PlacementFits and CompassHeading are given it
    // further down. The offsets at + 3 and at + 2 point the error at the very byte that is wrong.
    if (placement.m_direction >= kCompassSteps.size())
      return Fail(at + 3, which + ": direction code " + Number(placement.m_direction) +
                              " is not one of 0 to 7");
    if (placement.m_length == 0) return Fail(at + 2, which + ": its length is 0");
    const std::string start = DescribeCell(placement.m_column, placement.m_row);
    // On a 0 x 0 grid this refuses every placement, since even column 0 is not below a width of 0.
    if (placement.m_column >= width || placement.m_row >= height)
      return Fail(at, which + ": it starts at " + start + ", outside the " +
                          GridSize(width, height) + " grid");
    if (!PlacementFits(placement, width, height))
      return Fail(at, which + ": its " + Plural(placement.m_length, "letter", "letters") +
                          " from " + start + " heading " +
                          std::string(CompassHeading(placement.m_direction)) + " run out of the " +
                          GridSize(width, height) + " grid");
    return true;
  }

  bool DecodeBuckets() {
    const auto& records = m_database.m_records;
    // A record's index is the length of its words, so the loop starts at 1, past the catalogue. A
    // length without words still needs a record of its own to keep the later indices right.
    for (std::size_t i = 1; i < records.size(); ++i) {
      if (!DecodeBucket(i, records[i])) return false;
    }
    // Each record from 1 on has added one bucket by now, so back() is valid when there is more
    // than one record. Empty buckets are accepted in the middle, only not at the end.
    if (records.size() > 1 && m_database.m_buckets.back().m_entries.empty())
      return Fail(records.back().m_offset,
                  "the last record, bucket " + Number(records.size() - 1) +
                      ", holds no words, but the bucket of the longest words ends the database");
    return true;
  }

  bool DecodeBucket(std::size_t length, const CDecodedRecord& record) {
    const std::size_t base = record.m_offset;
    const std::size_t size = record.m_size;
    const std::size_t end = base + size;
    const std::string which = "bucket " + Number(length);
    if (size < kEmptyBucketSize)
      return Fail(end, "record " + Number(length) + " is " + Plural(size, "byte", "bytes") +
                           " long, shorter than an empty word bucket (5 bytes)");
    const std::size_t count = U16(base);
    const std::size_t stray = FindNonZero(base + 2, 2);
    if (stray != kNone) return Fail(stray, which + ": bytes 2 and 3 of its record are not zero");

    // DecodeEntry moves this past each entry it accepts, so after the loop it stands where the end
    // mark should be.
    std::size_t at = base + kBucketHeaderSize;
    for (std::size_t e = 0; e < count; ++e) {
      if (!DecodeEntry(which, e, count, length, at, end)) return false;
    }
    // The end of the record must be ruled out before the byte is read, or a last record without
    // its mark would be read past the file.
    if (at == end)
      return Fail(end, which + ": the end mark after its " + Plural(count, "entry", "entries") +
                           " is missing");
    if (U8(at) != 0)
      return Fail(at, which + ": more entries follow than its entry count of " + Number(count));
    // The mark has to be the record's last byte. An empty bucket at 104 has its mark at 108 and
    // ends at 109.
    if (at + 1 != end)
      return Fail(at + 1, which + ": " + Plural(end - at - 1, "byte follows", "bytes follow") +
                              " its end mark");
    // Stored only now, when each entry is known to have both of its zero bytes inside the record,
    // so a bucket that fails is left out of the view.
    m_database.m_buckets.push_back({length, CEntryList(m_file, base + kBucketHeaderSize, count)});
    return true;
  }

  bool DecodeEntry(const std::string& which, std::size_t index, std::size_t count,
                   std::size_t length, std::size_t& at, std::size_t end) {
    if (at == end)
      return Fail(end, which + ": its entry count is " + Number(count) +
                           ", but the record ends after " + Plural(index, "entry", "entries"));
    // A zero where a word should begin is the end mark, which works because no word is empty:
    // bucket lengths start at 1.
    if (U8(at) == 0)
      return Fail(at, which + ": its entry count is " + Number(count) +
                          ", but its end mark follows " + Plural(index, "entry", "entries"));
    const std::string entry = which + ", entry " + Number(index + 1);
    const std::size_t wordEnd = FindZero(at, end - at);
    if (wordEnd == kNone)
      return Fail(end, entry + ": its word from offset " + Number(at) +
                           " runs to the end of the record without a terminating zero byte");
    const std::string_view word = Text(at, wordEnd - at);
    if (word.size() != length)
      return Fail(at, entry + ": the word " + Quoted(word) + " has " +
                          Plural(word.size(), "byte", "bytes") +
                          ", but this bucket holds words of " + Plural(length, "byte", "bytes"));
    // For "cat" at offset 100, the word ends at 103 and its text starts at 104. If the word's zero
    // byte was the record's last, the range left is empty and the search reports kNone. An empty
    // text is accepted.
    const std::size_t textAt = wordEnd + 1;
    const std::size_t textEnd = FindZero(textAt, end - textAt);
    if (textEnd == kNone)
      return Fail(end, entry + ": its text from offset " + Number(textAt) +
                           " runs to the end of the record without a terminating zero byte");
    // Leaves the caller's position just after the text's zero byte; it is not moved when a check
    // fails.
    at = textEnd + 1;
    return true;
  }

  // Runs last because it compares the two halves of the file: the count in record 0 and the
  // entries of the other records.
  bool CheckTotals() {
    std::size_t words = 0;
    for (const auto& bucket : m_database.m_buckets) words += bucket.m_entries.size();
    const CCatalogueView& catalogue = m_database.m_catalogue;
    const std::size_t catalogueAt = m_database.m_records[0].m_offset;
    if (words != catalogue.m_wordCount)
      return Fail(catalogueAt + 8, "the catalogue gives a word count of " +
                                       Number(catalogue.m_wordCount) + ", but the buckets hold " +
                                       Plural(words, "word", "words"));
    if (words == 0 && catalogue.m_puzzleCount == 0)
      return Fail(catalogueAt + 6, "the database holds neither puzzles nor words");
    return true;
  }

  std::span<const std::uint8_t> m_file;
  CDatabaseView& m_database;
  CDecodeError& m_error;
};

// Reads big-endian: the bytes 01 02 give 1 * 256 + 2 = 258. The caller must make sure that at +
// size lies within the bytes.
std::uint64_t ReadNumber(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < size; ++i) number = number << 8 | bytes[at + i];
  return number;
}

}  // namespace

std::optional<std::uint64_t> LargestFileFor(std::span<const std::uint8_t> start) {
  constexpr std::uint64_t kMostCount = 65535;
  constexpr std::uint64_t kLargestBlock =
      kBlockHeaderSize + std::uint64_t{255} * 255 + kPlacementSize * kMostCount;
  // This comes to 21,442,724,483 bytes, more than 32 bits can hold, hence the 64-bit arithmetic
  // throughout.
  constexpr std::uint64_t kLargestCatalogue = kCatalogueHeaderSize + kMostCount * kLargestBlock;
  // An entry holds the word, its text and their two zero bytes: at most a
  // line of 511 bytes and one more.
  constexpr std::uint64_t kLargestBucket = kBucketHeaderSize + kMostCount * 512 + 1;
  if (start.size() < kFileHeaderSize) return std::nullopt;
  const std::uint64_t count = ReadNumber(start, kFileHeaderSize - 2, 2);
  const std::uint64_t listEnd = kFileHeaderSize + kEntrySize * count;
  // Without records there is no last entry to look up, and the file is at most the header and the
  // gap, 80 bytes.
  if (count == 0) return listEnd + kGapSize;
  if (start.size() < listEnd) return std::nullopt;
  // Within `start`, as checked above, so within a size_t.
  const std::uint64_t lastStart =
      ReadNumber(start, static_cast<std::size_t>(listEnd - kEntrySize), 4);
  // The offset comes from unchecked bytes, so it is raised to at least the end of the list. With 2
  // records the list ends at 94, the last entry starts at 86, and an offset below 96 counts as 96.
  return std::max(lastStart, listEnd + kGapSize) +
         (count == 1 ? kLargestCatalogue : kLargestBucket);
}

bool DecodeDatabase(std::span<const std::uint8_t> file, CDatabaseView& database,
                    CDecodeError& error) {
  return CDecoder(file, database, error).Decode();
}

bool DecodeDatabase(std::span<const std::uint8_t> file, CDecodedDatabase& database,
                    CDecodeError& error) {
  CDatabaseView view;
  const bool decoded = DecodeDatabase(file, view, error);
  // The copy is made after a failure too, so the caller gets the part decoded before the fault,
  // and the result owns its texts and no longer needs the file's bytes.
  database = CopyOf(view);
  return decoded;
}

bool DecodeDatabase(std::string_view file, CDecodedDatabase& database, CDecodeError& error) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  return DecodeDatabase(std::span<const std::uint8_t>(bytes, file.size()), database, error);
}

bool DecodeDatabase(std::string_view file, CDatabaseView& database, CDecodeError& error) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  return DecodeDatabase(std::span<const std::uint8_t>(bytes, file.size()), database, error);
}

std::string DescribeDecodeError(const CDecodeError& error) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  std::size_t value = error.m_offset;
  // Digits come out lowest first and are put in front: 300 gives c, then 2, then 1, so "12c". The
  // test at the end lets offset 0 still produce "0".
  do {
    hex.insert(hex.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return "offset " + Number(error.m_offset) + " (0x" + hex + "): " + error.m_message;
}
