/*
 * Builds a Palm database's header and record list, streams the records after it, and decides
 * whether an existing file may be overwritten. Writing relies on sizes announced beforehand: the
 * header turns them into offsets, then each record is measured as it goes out and compared with
 * its announcement. A mismatch throws inside the callback given to the output, so the file is
 * never committed.
 */
#include "pdb/palm_database.h"

#include <span>

#include "pdb/size_ledger.h"
#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/platform_error.h"

namespace {

constexpr std::uint16_t kAttributes = 0x8000;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kModificationNumber = 1;

void AppendCode(CByteArray& out, const CFourCC& code) {
  for (char c : code) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

CPalmDatabase::CPalmDatabase()
    : m_creator{'T', 'M', 'P', 'D'}, m_type{'0', '0', '0', '0'}, m_name("testname") {}

CByteArray CPalmDatabase::BuildHeader(const CRecordWriter& records) const {
  const std::size_t count = records.RecordCount();
  CByteArray header;
  header.reserve(kDatabaseHeaderSize + kRecordEntrySize * count + kRecordListGapSize);
  AppendFixedText(header, m_name, kDatabaseNameSize);
  AppendU16(header, kAttributes);
  AppendU16(header, kVersion);
  for (int date = 0; date < 3; ++date) AppendU32(header, kDatabaseDate);
  AppendU32(header, kModificationNumber);
  AppendZeros(header, 8);
  // The type goes before the creator in the file, the reverse of the members' declaration.
  AppendCode(header, m_type);
  AppendCode(header, m_creator);
  AppendZeros(header, 8);
  AppendU16(header, static_cast<std::uint16_t>(count));

  std::vector<std::uint64_t> sizes;
  sizes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) sizes.push_back(records.RecordSize(i));
  // Offsets count from the start of the file, past header, list and gap: two records of 158 and 40
  // bytes start at 96 (78 + 16 + 2) and 254.
  const auto offsets = RecordOffsets(sizes);
  if (!offsets) throw CPlatformError(std::string(kDatabaseTooLarge));
  for (std::size_t i = 0; i < count; ++i) {
    AppendU32(header, (*offsets)[i]);
    AppendU8(header, 0);
    AppendU24(header, static_cast<std::uint32_t>(i));
  }
  AppendZeros(header, kRecordListGapSize);
  return header;
}

namespace {

class CFileSink final : public CByteSink {
 public:
  explicit CFileSink(COutputFile& file) : m_file(file) {}
  void Put(std::span<const std::uint8_t> bytes) override { m_file.Write(bytes); }

 private:
  COutputFile& m_file;
};

}  // namespace

void CFileOutput::Replace(const std::string& fileName,
                          const std::function<void(CByteSink&)>& write) {
  COutputFile file(fileName);
  CFileSink sink(file);
  write(sink);
  // Reached only when `write` returns; an exception from it skips the commit.
  file.Commit();
}

std::optional<std::string> CFileOutput::RefusalToReplace(const std::string& fileName,
                                                         bool force) const {
  const auto target = FindOutputTarget(fileName);
  // A target fault is reported even with `force`, which waives only the look at the file's
  // contents.
  if (!target) return target.Fault();
  if (force) return std::nullopt;
  // The check is handed just the start of the file, so the full size travels in the lambda. The
  // leading :: below picks the free function, which this member's name would otherwise hide.
  const std::uint64_t size = target->m_size;
  return ::RefusalToReplace(
      *target, kDatabaseHeaderSize,
      [size](std::string_view start) { return LooksLikePalmDatabase(start, size); },
      "is not a Palm database");
}

namespace {

bool IsPrintableCode(std::string_view code) {
  for (const char c : code)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

std::uint32_t ReadU16(std::string_view bytes, std::size_t at) {
  // Going through unsigned char keeps a high byte from being sign-extended; 0x01, 0x02 gives 258.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 1]));
}

}  // namespace

bool LooksLikePalmDatabase(std::string_view start, std::uint64_t size) {
  constexpr std::size_t kTypeAt = 60;
  constexpr std::size_t kCountAt = 76;
  // Also guards the fixed-position reads below, the last of which ends at byte 77.
  if (start.size() < kDatabaseHeaderSize || size < kDatabaseHeaderSize) return false;
  if (start.substr(0, kDatabaseNameSize).find('\0') == std::string_view::npos) return false;
  // Type and creator lie side by side, so one run of 8 bytes covers both.
  if (!IsPrintableCode(start.substr(kTypeAt, 8))) return false;
  // Ten records need 78 + 80 = 158 bytes; the gap after the list is not demanded.
  return kDatabaseHeaderSize + std::uint64_t{kRecordEntrySize} * ReadU16(start, kCountAt) <= size;
}

void CPalmDatabase::Write(std::string_view title, const CRecordWriter& records,
                          CDatabaseOutput& output) const {
  // Built before the output is touched, so a database too large to address throws with no file
  // begun.
  const CByteArray header = BuildHeader(records);
  output.Replace(FileNameFor(title), [&](CByteSink& sink) {
    COutputBuffer out(sink);
    out.Put(header);
    for (std::size_t i = 0; i < records.RecordCount(); ++i) {
      // Written() also counts bytes still in the buffer, so the difference is the record's size
      // whenever the buffer is handed over.
      const std::uint64_t start = out.Written();
      records.WriteRecord(i, out);
      const std::uint64_t size = out.Written() - start;
      if (size != records.RecordSize(i)) {
        throw CPlatformError("Record " + std::to_string(i) + " came out at " +
                             std::to_string(size) + " bytes instead of the " +
                             std::to_string(records.RecordSize(i)) +
                             " its entry gives; nothing was written.");
      }
    }
    // The buffer does not flush itself when destroyed; without this the last bytes would be
    // missing from the committed file.
    out.Flush();
  });
}

std::string CPalmDatabase::FileNameFor(std::string_view title) {
  std::string name(title);
  // Only these two spellings count: "Birds.Pdb" becomes "Birds.Pdb.pdb".
  if (name.find(".pdb") == std::string::npos && name.find(".PDB") == std::string::npos) {
    name += ".pdb";
  }
  return name;
}
