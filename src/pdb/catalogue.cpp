// The end of the source: the catalogue record (record 0), the empty word
// buckets, and the database file.
//
// Catalogue header, 158 bytes; numbers big-endian:
//   offset  size  field
//        0     2  0x01, 0x00 (in this order)
//        2     2  zero
//        4     2  header length, 158
//        6     2  puzzle count
//        8     2  word count
//       10    20  zero
//       30   128  info text, zero-padded
// The puzzle blocks follow the header back to back, in source order.
#include <algorithm>
#include <string>

#include "app/converter.h"
#include "platform/file_name.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kNothingToWrite =
    "File should contain either puzzles or words!";
constexpr std::string_view kOverwritesSource =
    "The output file would overwrite the source file!";

constexpr std::uint16_t kCatalogueHeaderSize = 158;
constexpr std::size_t kInfoFieldSize = 128;
constexpr std::size_t kEmptyBucketSize = 5;
// HotSync refuses larger records on most handhelds.
constexpr std::size_t kLargestPortableRecord = 65505;

constexpr CFourCC kCreator = {'T', 'Q', 'R', 'N'};
constexpr CFourCC kType = {'P', 'X', 'L', 'T'};

void AppendCatalogueHeader(CByteArray& out, std::size_t puzzles,
                           std::int32_t words, std::string_view info) {
  AppendU8(out, 0x01);
  AppendU8(out, 0x00);
  AppendU16(out, 0);
  AppendU16(out, kCatalogueHeaderSize);
  AppendU16(out, static_cast<std::uint16_t>(puzzles));
  AppendU16(out, static_cast<std::uint16_t>(words));
  AppendZeros(out, 20);
  AppendFixedText(out, info, kInfoFieldSize);
}

}  // namespace

bool CConverter::Finish() {
  m_database.m_creator = kCreator;
  m_database.m_type = kType;
  if (!SetDatabaseName()) return false;
  if (m_wordCount == 0 && m_puzzles.empty()) return Fail(kNothingToWrite);

  const std::string base = OutputBaseName();
  if (WouldOverwriteSource(CPalmDatabase::FileNameFor(base)))
    return Fail(kOverwritesSource);

  CByteArray catalogue;
  // Sized once: growing by doubling would copy the largest record of the
  // file several times and, at its last step, hold it twice.
  std::size_t catalogueSize = kCatalogueHeaderSize;
  for (const auto& puzzle : m_puzzles) catalogueSize += puzzle->BlockSize();
  catalogue.reserve(catalogueSize);
  AppendCatalogueHeader(catalogue, m_puzzles.size(), m_wordCount, m_info);
  for (const auto& puzzle : m_puzzles) puzzle->AppendBlock(catalogue);
  m_database.SetRecord(0, std::make_unique<CRecord>(std::move(catalogue)));
  for (std::size_t i = 1; i < m_database.RecordCount(); ++i) {
    if (m_database.Record(i) == nullptr) {
      m_database.SetRecord(
          i, std::make_unique<CRecord>(CByteArray(kEmptyBucketSize, 0)));
    }
  }

  WarnAboutLargeRecords();
  m_database.Write(base);
  return true;
}

// The name field holds Palm Latin. A "#title" came in Palm Latin with its
// line; a title from a path typed in UTF-8 is converted here, the first
// point at which a character the handheld lacks can be reported.
bool CConverter::SetDatabaseName() {
  std::string name = m_title;
  if (!m_titleFromSource && IsMultiByteUtf8(name)) {
    const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(name);
    if (conversion.m_fault != CConversionFault::kNone)
      return Fail(DescribeConversionFault(conversion));
  }
  m_database.SetName(name);
  return true;
}

// The file name keeps the title as the user wrote it, so that it shows in
// the file system as it does in the source or on the command line.
// A title from the source is outside input: it names a file in the working
// directory and never reaches into another one, nor holds a control byte or
// a character the file system refuses (or reads as a drive or a stream).
// A title taken from the command-line path keeps that path's directory.
std::string CConverter::OutputBaseName() const {
  if (!m_titleFromSource) return m_title;
  return FileNameFromTitle(AsWritten(m_title), SourceIsUtf8()
                                                   ? CTitleEncoding::kUtf8
                                                   : CTitleEncoding::kEightBit);
}

bool CConverter::WouldOverwriteSource(const std::string& fileName) const {
  const auto source = m_source.Identity();
  if (!source) return false;
  const auto target = IdentifyFile(fileName);
  return target && *target == *source;
}

void CConverter::WarnAboutLargeRecords() {
  if (m_options.m_silent) return;
  for (std::size_t i = 0; i < m_database.RecordCount(); ++i) {
    const std::size_t size = m_database.Record(i)->size();
    if (size > kLargestPortableRecord) {
      m_console.Show(kCaptionWarning,
                     "Record " + std::to_string(i) + " is " +
                         std::to_string(size) +
                         " bytes long; most handhelds take records of at "
                         "most 65505 bytes.");
    }
  }
}
