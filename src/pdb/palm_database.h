// A Palm OS database (PDB) in the making: the records collected while the
// source is read, and the writer that puts them into one file.
//
// File layout; every number is big-endian, n is the number of records.
//   offset  size  field
//        0    32  database name, zero-padded (at most 31 bytes of name)
//       32     2  attributes 0x8000
//       34     2  version 1
//       36    12  creation, modification and backup dates: one fixed stamp,
//                 0xB08823AD seconds after 1904-01-01 (1997-11-07 01:47:25),
//                 so converting the same source twice gives the same file
//       48     4  modification number 1
//       52     8  application info and sort info offsets: none (0)
//       60     4  type code
//       64     4  creator code
//       68     8  unique ID seed and next record list: 0
//       76     2  n
//       78    8n  record entries: data offset (4), attributes 0 (1),
//                 unique ID = the record's index (3)
//   78 + 8n    2  gap, zero
//   80 + 8n       the records back to back
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/byte_array.h"
#include "pdb/record.h"

namespace plexary {

inline constexpr std::size_t kNameFieldSize = 32;
inline constexpr std::size_t kHeaderSize = 78;
inline constexpr std::size_t kRecordEntrySize = 8;
inline constexpr std::size_t kGapSize = 2;
inline constexpr std::uint32_t kFixedDate = 0xB08823AD;

}  // namespace plexary
// The catalogue's fixed header, before its puzzle blocks (pdb/catalogue.h).
inline constexpr std::size_t kCatalogueHeaderSize = 158;
inline constexpr std::string_view kDatabaseTooLarge =
    "The database would be larger than the 4 GiB the file format can address!";

using CFourCC = std::array<char, 4>;

// Where a finished database goes: in the programs it replaces the file of
// that name as a whole (platform/output_file.h); tests may hold it in
// memory instead.
class CDatabaseOutput {
 public:
  virtual ~CDatabaseOutput() = default;
  // Writes the file `fileName` as `pieces`, one after another. Throws
  // CPlatformError when it cannot.
  virtual void Replace(const std::string& fileName,
                       std::span<const std::span<const std::uint8_t>> pieces) = 0;
};

class CFileOutput final : public CDatabaseOutput {
 public:
  void Replace(const std::string& fileName,
               std::span<const std::span<const std::uint8_t>> pieces) override;
};

class CPalmDatabase {
 public:
  CPalmDatabase();

  void SetName(std::string_view name) { m_name = name; }

  // Puts `record` at slot `index`, growing the list with empty slots as
  // needed; a record already in that slot is released.
  void SetRecord(std::size_t index, std::unique_ptr<CRecord> record);

  std::size_t RecordCount() const { return m_records.size(); }
  // The record in slot `index`, or null for an empty slot or one beyond
  // the end.
  CRecord* Record(std::size_t index) const {
    return index < m_records.size() ? m_records[index].get() : nullptr;
  }

  // The header and record list for the records as they stand. Requires
  // every slot to hold a record. The converter refuses a database whose
  // offsets do not fit before it gets here (pdb/size_ledger.h); should one
  // come all the same, this throws CPlatformError rather than write a
  // record list that points elsewhere.
  CByteArray BuildHeader() const;

  // Writes the database to `FileNameFor(title)`, replacing any file of that
  // name only once the whole file is written: the header and the records
  // straight from where they are held, in one gathered write. Requires
  // every slot to hold a record. Throws CPlatformError when the file cannot
  // be written.
  void Write(std::string_view title) const {
    CFileOutput file;
    Write(title, file);
  }
  // The same, to `output`.
  void Write(std::string_view title, CDatabaseOutput& output) const;

  // The output file name: `title` with ".pdb" appended, unless it already
  // contains ".pdb" or ".PDB" anywhere.
  static std::string FileNameFor(std::string_view title);

  CFourCC m_creator;
  CFourCC m_type;
  std::string m_name;

 private:
  std::vector<std::unique_ptr<CRecord>> m_records;
};
