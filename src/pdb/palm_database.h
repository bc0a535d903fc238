// A Palm OS database (PDB): its header, and the writer that puts it and
// its records into one file.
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
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/byte_array.h"
#include "pdb/output_buffer.h"

inline constexpr std::size_t kDatabaseNameSize = 32;
inline constexpr std::size_t kDatabaseHeaderSize = 78;
inline constexpr std::size_t kRecordEntrySize = 8;
inline constexpr std::size_t kRecordListGapSize = 2;
inline constexpr std::uint32_t kDatabaseDate = 0xB08823AD;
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
  // Writes the file `fileName` as the bytes `write` puts into the sink it
  // is handed. Throws CPlatformError when it cannot; when `write` throws,
  // no file is left and nothing is replaced.
  virtual void Replace(const std::string& fileName,
                       const std::function<void(CByteSink&)>& write) = 0;
  // Why `fileName` may not be written, asked before anything is: a target
  // no file may replace (a directory, a dangling link, ...), or, unless
  // `force`, a file there that is not empty and no Palm database, which
  // the user may want to keep. None when the write may go ahead.
  virtual std::optional<std::string> RefusalToReplace(const std::string& /*fileName*/,
                                                      bool /*force*/) const {
    return std::nullopt;
  }
};

class CFileOutput final : public CDatabaseOutput {
 public:
  void Replace(const std::string& fileName, const std::function<void(CByteSink&)>& write) override;
  std::optional<std::string> RefusalToReplace(const std::string& fileName,
                                              bool force) const override;
};

// True when `start`, the first bytes of a file of `size` bytes, hold a
// Palm database header: a name ended by a zero byte within its field, type
// and creator codes of printable ASCII, and a record list that fits the
// file. A debugger's symbol file or a text named like the output fails it.
bool LooksLikePalmDatabase(std::string_view start, std::uint64_t size);

// The records of a database in the file's order. Their sizes must be known
// before any byte is written, as the header that comes first says where
// each starts; their bytes are then put out a record at a time, from
// wherever their holder keeps what makes them.
class CRecordWriter {
 public:
  virtual ~CRecordWriter() = default;
  virtual std::size_t RecordCount() const = 0;
  virtual std::uint64_t RecordSize(std::size_t index) const = 0;
  // Puts the RecordSize(index) bytes of record `index` into `out`.
  virtual void WriteRecord(std::size_t index, COutputBuffer& out) const = 0;
};

class CPalmDatabase {
 public:
  // Starts with codes and a name that no handheld program claims, so that
  // a database whose codes were never set stands out; the converter sets
  // its own before it writes.
  CPalmDatabase();

  void SetName(std::string_view name) { m_name = name; }

  // The header and record list for `records`. The converter refuses a
  // database whose offsets do not fit before it gets here
  // (pdb/size_ledger.h); should one come all the same, this throws
  // CPlatformError rather than write a record list that points elsewhere.
  CByteArray BuildHeader(const CRecordWriter& records) const;

  // Writes the database to `FileNameFor(title)` through `output`: the
  // header, then each record as `records` puts it out. A record that comes
  // out at another size than it announced would make every offset behind
  // it wrong, so it throws CPlatformError and no file is written.
  void Write(std::string_view title, const CRecordWriter& records, CDatabaseOutput& output) const;

  // The output file name: `title` with ".pdb" appended, unless it already
  // contains ".pdb" or ".PDB" anywhere.
  static std::string FileNameFor(std::string_view title);

  CFourCC m_creator;
  CFourCC m_type;
  std::string m_name;
};
