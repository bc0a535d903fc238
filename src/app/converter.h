// The one object of a conversion: it reads the command line and the source,
// collects puzzles and word buckets, and writes the database. Its
// operations are the source's directives; each is a short adapter over the
// part of the format it reads, which knows nothing of the converter: the
// lines (source/source_lines.h), the header directives
// (source/header_directives.h), a puzzle section
// (puzzle/puzzle_section_reader.h), the word section
// (words/word_buckets.h) and the catalogue (pdb/catalogue.h). Of the
// output only the puzzles' blocks are held (their placements are found,
// not read): the word buckets point into the source, which stays open
// until the database is written.
//
// Faults of the input are values: those parts return them, and the
// adapter stores the message and returns false; Run reports it once, with
// the file and the line number. Only failures of the machine throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "pdb/catalogue.h"
#include "pdb/palm_database.h"
#include "pdb/size_ledger.h"
#include "pdb/word_bucket.h"
#include "platform/byte_stream.h"
#include "platform/console.h"
#include "platform/source_file.h"
#include "puzzle/puzzle.h"
#include "puzzle/puzzle_section_reader.h"
#include "source/source_lines.h"
#include "words/word_buckets.h"

// The most errors a run tells. One mistake may cause others behind it (a
// missing #puzzle_end makes the next puzzle's lines words), so a long list
// is more noise than help; 20 fit on a screen beside the source.
inline constexpr std::size_t kMostErrors = 20;

class CConverter {
 public:
  // Writes the database to the file its title names.
  explicit CConverter(CConsole& console);
  // Hands the database to `output` instead. `catalogueBefore` bytes of
  // puzzle blocks count as if earlier puzzles had put them into the
  // catalogue, so that the 4 GiB the format addresses can be reached
  // without a source that large.
  CConverter(CConsole& console, CDatabaseOutput& output, std::uint64_t catalogueBefore = 0);
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  // Converts as `commandLine` asks and shows the outcome. Returns 0 when
  // the database was written, 1 otherwise.
  int Run(const CCommandLine& commandLine) { return RunOn(commandLine, nullptr); }
  // The same for a source already open, or held in memory: `source` is
  // read instead of the file the command line names, whose name stands
  // for it in messages and gives the title as usual.
  int Run(const CCommandLine& commandLine, CByteStream& source) {
    return RunOn(commandLine, &source);
  }
  // The same for a command line in one string (null counts as empty).
  int Run(const char* commandLine) { return Run(ParseCommandLine(commandLine ? commandLine : "")); }

 private:
  int RunOn(const CCommandLine& commandLine, CByteStream* source);
  // Reads the directives of `source` to its end and writes the database.
  // Returns true only when the database was written.
  bool ConvertSource(CByteStream& source);
  bool DispatchDirective();

  // Reads the next significant line, which Line() then gives.
  CLineStatus ReadSignificantLine();
  std::string_view Line() const { return m_lines->Line(); }

  // The directive handlers. Each is called with the directive token cut
  // off the current line and returns false when the run is to end: with
  // m_error set on a fault that ends it, or with the errors at their limit
  // (Recover).
  bool ParseTitle();
  bool ParseInfo();
  bool ParsePuzzle();
  bool ParseWords();
  // The end of the source: builds the catalogue record and writes the
  // database. False, with m_error set, when there is nothing to write, the
  // output would replace the source, or the database is too large.
  bool Finish();

  // Warns of a line of the word list that starts with a directive: the
  // word list runs to the end of the file, so it is taken as a word.
  void WarnIfDirective(std::string_view line);
  // The tokeniser over the current line. CutDirectiveToken skips leading
  // spaces and gives the token up to the next space; RestOfLine then gives
  // everything behind that space, or none when the token ended the line.
  std::string_view CutDirectiveToken();
  std::optional<std::string_view> RestOfLine();

  bool Fail(std::string_view message);
  // Fails for a reason that lies outside the source (the output file), so
  // the report names no line.
  bool FailOutsideSource(std::string_view message);
  // Fails with the fault of the line that could not be taken.
  bool FailLine() { return Fail(m_lines->Fault()); }
  // Tells of an error of the current line and goes on, so that one run
  // finds the source's errors up to kMostErrors: false once that many have
  // been told, and the run ends. Nothing is written after an error.
  bool Recover(std::string_view message);
  // The same for the line that could not be taken, unless its fault makes
  // the rest meaningless (a file that is no 8-bit or UTF-8 text at all).
  bool RecoverLine();
  void ReportSourceError(std::string_view message);
  static std::optional<std::string> SecondSource(const CCommandLine& commandLine);
  std::optional<std::string> OptionsBeforeTheSource(const CCommandLine& commandLine) const;
  bool OpenAndConvert(const CCommandLine& commandLine, CByteStream* source);
  std::string NoSourceText() const;
  void Report(bool succeeded, const std::string& platformFailure);
  // A warning, at the current line of the source once it is being read:
  // `text` for the console, `boxText` for the box under `caption`.
  void WarnAt(std::string text, std::string_view caption, std::string boxText,
              bool inSource = true);
  // A warning under the plain caption, about the current line, or about the
  // command line or the output.
  void Warn(std::string text);
  void WarnOutsideSource(const std::string& text);
  // A warning about line `line` of the source, other than the current one.
  void WarnAtLine(std::string text, std::uint32_t line);
  void WarnOfMixedEncoding();
  bool SetDatabaseName();
  void WarnAboutFileName(const std::string& fileName);
  void WarnAboutTitle(std::string text);
  std::string OutputBaseName() const;
  bool WouldOverwriteSource(const std::string& fileName) const;
  void WarnAboutLargeRecords(const CRecordWriter& records);
  std::string DescribeOutcome(const std::string& fileName, const CRecordWriter& records) const;

  CConsole& m_console;
  CFileOutput m_file;
  CDatabaseOutput& m_output;
  COptions m_options;
  CSourceFile m_source;
  std::unique_ptr<CSourceLines> m_lines;
  std::size_t m_tokenPosition = 0;
  std::string m_error;
  bool m_errorOutsideSource = false;
  // The errors told by Recover, and whether they reached the limit.
  std::size_t m_errorCount = 0;
  bool m_errorsAtLimit = false;
  // The current line is a directive a broken puzzle section left to be
  // read next.
  bool m_lineLeft = false;
  // Lines that are no directive are being passed over after one was told.
  bool m_passingOverLines = false;
  // What a successful run wrote, for its outcome line.
  std::string m_outcome;

  // The title as the source path or the last "#title" gave it: the path's
  // own bytes, or the Palm Latin of the "#title" line. The database name
  // is its Palm Latin form, the output file name its form as the user
  // wrote it (Finish, OutputBaseName).
  std::string m_title;
  // True when the title came from a "#title" line of the source rather
  // than from the command line: such a title must not pick a directory.
  bool m_titleFromSource = false;
  // The line of the "#title" that set it.
  std::uint32_t m_titleLine = 0;
  std::string m_info;

  void ListenToPuzzles();
  CPuzzleSectionReader::CEvents m_puzzleEvents;
  CPuzzleSectionReader m_puzzleReader;
  CCatalogue m_catalogue;
  CWordBuckets m_words;
  CPalmDatabase m_database;
  // The records' sizes as they grow, record 0 being the catalogue.
  CSizeLedger m_sizes{kEmptyBucketSize};
};
