#include "pdb/palm_database.h"

#include <cassert>
#include <span>

#include "pdb/size_ledger.h"
#include "platform/output_file.h"
#include "platform/platform_error.h"

namespace {

using plexary::kGapSize;
using plexary::kHeaderSize;
using plexary::kRecordEntrySize;

constexpr std::uint16_t kAttributes = 0x8000;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kModificationNumber = 1;

void AppendCode(CByteArray& out, const CFourCC& code) {
  for (char c : code) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

CPalmDatabase::CPalmDatabase()
    : m_creator{'T', 'M', 'P', 'D'}, m_type{'0', '0', '0', '0'}, m_name("testname") {}

void CPalmDatabase::SetRecord(std::size_t index, std::unique_ptr<CRecord> record) {
  if (index >= m_records.size()) m_records.resize(index + 1);
  m_records[index] = std::move(record);
}

CByteArray CPalmDatabase::BuildHeader() const {
  const std::size_t count = m_records.size();
  CByteArray header;
  header.reserve(kHeaderSize + kRecordEntrySize * count + kGapSize);
  AppendFixedText(header, m_name, plexary::kNameFieldSize);
  AppendU16(header, kAttributes);
  AppendU16(header, kVersion);
  for (int date = 0; date < 3; ++date) AppendU32(header, plexary::kFixedDate);
  AppendU32(header, kModificationNumber);
  AppendZeros(header, 8);
  AppendCode(header, m_type);
  AppendCode(header, m_creator);
  AppendZeros(header, 8);
  AppendU16(header, static_cast<std::uint16_t>(count));

  std::vector<std::uint64_t> sizes;
  for (const auto& record : m_records) {
    assert(record != nullptr);
    sizes.push_back(record->size());
  }
  const auto offsets = RecordOffsets(sizes);
  if (!offsets) throw CPlatformError(std::string(kDatabaseTooLarge));
  for (std::size_t i = 0; i < count; ++i) {
    AppendU32(header, (*offsets)[i]);
    AppendU8(header, 0);
    AppendU24(header, static_cast<std::uint32_t>(i));
  }
  AppendZeros(header, kGapSize);
  return header;
}

void CFileOutput::Replace(const std::string& fileName,
                          std::span<const std::span<const std::uint8_t>> pieces) {
  COutputFile file(fileName);
  file.Write(pieces);
  file.Commit();
}

void CPalmDatabase::Write(std::string_view title, CDatabaseOutput& output) const {
  const CByteArray header = BuildHeader();
  std::vector<std::span<const std::uint8_t>> pieces{header};
  for (const auto& record : m_records) {
    const auto blocks = record->Pieces();
    pieces.insert(pieces.end(), blocks.begin(), blocks.end());
  }
  output.Replace(FileNameFor(title), pieces);
}

std::string CPalmDatabase::FileNameFor(std::string_view title) {
  std::string name(title);
  if (name.find(".pdb") == std::string::npos && name.find(".PDB") == std::string::npos) {
    name += ".pdb";
  }
  return name;
}
