// The end of the source: the catalogue record (record 0), the empty word
// buckets, and the database file.
#include <algorithm>
#include <cassert>
#include <string>

#include "app/converter.h"
#include "pdb/catalogue.h"
#include "platform/file_name.h"
#include "platform/terminal_text.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kNothingToWrite = "File should contain either puzzles or words!";
constexpr std::string_view kOverwritesSource = "The output file would overwrite the source file!";

// HotSync refuses larger records on most handhelds.
constexpr std::size_t kLargestPortableRecord = 65505;

}  // namespace

namespace {

// The records as the conversion left them: the catalogue, then one bucket
// for every word length up to the longest.
class CConvertedRecords final : public CRecordWriter {
 public:
  CConvertedRecords(const CCatalogue& catalogue, const CWordBuckets& words, std::string_view info)
      : m_catalogue(catalogue), m_words(words), m_info(info) {}

  std::size_t RecordCount() const override {
    return std::max<std::size_t>(1, m_words.BucketCount());
  }
  std::uint64_t RecordSize(std::size_t index) const override {
    return index == 0 ? m_catalogue.Size() : m_words.BucketSize(index);
  }
  void WriteRecord(std::size_t index, COutputBuffer& out) const override {
    if (index == 0) {
      m_catalogue.Write(out, m_words.WordCount(), m_info);
    } else {
      m_words.WriteBucket(index, out);
    }
  }

 private:
  const CCatalogue& m_catalogue;
  const CWordBuckets& m_words;
  std::string_view m_info;
};

}  // namespace

bool CConverter::Finish() {
  WarnOfMixedEncoding();
  // The errors were told as they came; nothing is written after one.
  if (m_errorCount > 0) return false;
  m_database.m_creator = kCatalogueCreator;
  m_database.m_type = kCatalogueType;
  if (!SetDatabaseName()) return false;
  if (m_words.WordCount() == 0 && m_catalogue.PuzzleCount() == 0) return Fail(kNothingToWrite);

  const std::string base = OutputBaseName();
  const std::string fileName = CPalmDatabase::FileNameFor(base);
  WarnAboutFileName(std::string(LastPathPart(fileName)));
  if (WouldOverwriteSource(fileName)) return Fail(kOverwritesSource);
  if (auto refusal = m_output.RefusalToReplace(fileName, m_options.m_force))
    return FailOutsideSource(*refusal);

  const CConvertedRecords records(m_catalogue, m_words, m_info);
  // The ledger refused every line that made the database too large; it
  // must have counted the records as they are about to come out.
  for (std::size_t i = 0; i < records.RecordCount(); ++i)
    assert(m_sizes.SizeOf(i) == records.RecordSize(i));
  if (!m_sizes.FitsTheFormat()) return Fail(kDatabaseTooLarge);
  WarnAboutLargeRecords(records);
  if (!m_options.m_check) m_database.Write(base, records, m_output);
  m_outcome = DescribeOutcome(fileName, records);
  return true;
}

namespace {

std::string Counted(std::uint64_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

}  // namespace

// What the run did, after the words of success: the file and what it holds.
std::string CConverter::DescribeOutcome(const std::string& fileName,
                                        const CRecordWriter& records) const {
  std::uint64_t bytes = CSizeLedger::FirstRecordOffset(records.RecordCount());
  for (std::size_t i = 0; i < records.RecordCount(); ++i) bytes += records.RecordSize(i);
  const std::string held = Counted(m_catalogue.PuzzleCount(), "puzzle") + ", " +
                           Counted(m_words.WordCount(), "word") + ", " + Counted(bytes, "byte");
  const std::string shown = "\"" + ShowOutsideText(fileName) + "\"";
  if (m_options.m_check) return shown + " would hold " + held + "; --check wrote nothing.";
  return "Wrote " + shown + ": " + held + ".";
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
  if (name.size() >= kDatabaseNameSize) {
    WarnAboutTitle("The title is " + std::to_string(name.size()) +
                   " characters long; the handheld shows the first " +
                   std::to_string(kDatabaseNameSize - 1) + " of it: \"" +
                   PalmLatinToUtf8(name.substr(0, kDatabaseNameSize - 1)) + "\".");
  }
  m_database.SetName(name);
  return true;
}

// A file name that a Windows folder or a memory card (FAT) would refuse:
// the database is written here, but cannot be copied there by that name.
void CConverter::WarnAboutFileName(const std::string& fileName) {
  constexpr std::string_view kRefusedElsewhere = "\\:*?\"<>|";
  const auto refused = fileName.find_first_of(kRefusedElsewhere);
  if (refused == std::string::npos) return;
  WarnAboutTitle("The file name \"" + ShowOutsideText(fileName) + "\" holds \"" +
                 fileName[refused] +
                 "\", which a Windows folder or a memory card does not take in a file name: "
                 "give the title other characters to copy the database there.");
}

// A warning about the title, at the line that set it.
void CConverter::WarnAboutTitle(std::string text) {
  if (m_titleFromSource) {
    WarnAtLine(std::move(text), m_titleLine);
  } else {
    WarnOutsideSource(text);
  }
}

// The file name keeps the title as the user wrote it, so that it shows in
// the file system as it does in the source or on the command line; an
// 8-bit title is put into UTF-8 from Palm Latin, as a file name is shown
// by every system today. A title from the source is outside input: it
// names a file in the working directory and never reaches into another
// one, nor holds a control byte or a character the file system refuses
// (or reads as a drive, a stream or a device).
// A title taken from the command-line path keeps that path's directory,
// unless the source is no file in it (`plexary /dev/stdin` from a pipe):
// the database then goes into the working directory, under the path's
// last part, not into /dev.
std::string CConverter::OutputBaseName() const {
  if (!m_titleFromSource) {
    const bool noFileThere = m_source.IsOpen() && !m_source.IsRegularFile();
    return noFileThere ? std::string(LastPathPart(m_title)) : m_title;
  }
  const std::string written = m_lines->AsWritten(m_title);
  return FileNameFromTitle(m_lines->IsUtf8() ? written : PalmLatinToUtf8(written));
}

bool CConverter::WouldOverwriteSource(const std::string& fileName) const {
  // A source read from a stream is still the file its path names, if any.
  const auto source =
      m_source.IsOpen() ? m_source.Identity() : IdentifyFile(m_options.m_sourcePath);
  if (!source) return false;
  const auto target = IdentifyFile(fileName);
  return target && *target == *source;
}

void CConverter::WarnAboutLargeRecords(const CRecordWriter& records) {
  if (m_options.m_silent) return;
  for (std::size_t i = 0; i < records.RecordCount(); ++i) {
    const std::uint64_t size = records.RecordSize(i);
    if (size > kLargestPortableRecord) {
      WarnOutsideSource("Record " + std::to_string(i) + " is " + std::to_string(size) +
                        " bytes long; most handhelds take records of at most " +
                        std::to_string(kLargestPortableRecord) + " bytes.");
    }
  }
}
