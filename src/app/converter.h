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

class CConverter {
 public:
  // Writes the database to the file its title names.
  explicit CConverter(CConsole& console);
  // Hands the database to `output` instead.
  CConverter(CConsole& console, CDatabaseOutput& output);
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  // Converts as `commandLine` asks and shows the outcome. Returns 0 when
  // the database was written, 1 otherwise.
  int Run(const CCommandLine& commandLine);
  // The same with the source read from `source` instead of the file the
  // command line names, which still gives the title and the file named in
  // the diagnostics, and is never overwritten by the output.
  int Run(const CCommandLine& commandLine, CByteStream& source);
  // The same for a command line in one string (null counts as empty).
  int Run(const char* commandLine) { return Run(ParseCommandLine(commandLine ? commandLine : "")); }
  // Whether the last run was asked to show nothing.
  bool IsSilent() const { return m_options.m_silent; }

 private:
  // Reads the directives of `source` to its end and writes the database.
  // Returns true only when the database was written.
  bool ConvertSource(CByteStream& source);
  bool DispatchDirective();

  // Reads the next significant line, which Line() then gives.
  CLineStatus ReadSignificantLine();
  std::string_view Line() const { return m_lines->Line(); }

  // The directive handlers. Each is called with the directive token cut
  // off the current line and returns false with m_error set on a fault.
  bool ParseTitle();
  bool ParseInfo();
  bool ParsePuzzle();
  bool ParseWords();
  // The end of the source: builds the catalogue record and writes the
  // database. False, with m_error set, when there is nothing to write, the
  // output would replace the source, or the database is too large.
  bool Finish();

  // The tokeniser over the current line. CutDirectiveToken skips leading
  // spaces and gives the token up to the next space; RestOfLine then gives
  // everything behind that space, or none when the token ended the line.
  void WarnIfDirective(std::string_view line);
  std::string_view CutDirectiveToken();
  std::optional<std::string_view> RestOfLine();

  bool Fail(std::string_view message);
  // Fails with the fault of the line that could not be taken.
  bool FailLine() { return Fail(m_lines->Fault()); }
  static std::optional<std::string> SecondSource(const CCommandLine& commandLine);
  int RunFrom(const CCommandLine& commandLine, CByteStream* given);
  bool OpenAndConvert(const CCommandLine& commandLine, CByteStream* given);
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
  bool SetDatabaseName();
  std::string OutputBaseName() const;
  bool WouldOverwriteSource(const std::string& fileName) const;
  void WarnAboutLargeRecords(const CRecordWriter& records);

  CConsole& m_console;
  CFileOutput m_file;
  CDatabaseOutput& m_output;
  COptions m_options;
  CSourceFile m_source;
  std::unique_ptr<CSourceLines> m_lines;
  std::size_t m_tokenPosition = 0;
  std::string m_error;

  // The title as the source path or the last "#title" gave it: the path's
  // own bytes, or the Palm Latin of the "#title" line. The database name
  // is its Palm Latin form, the output file name its form as the user
  // wrote it (Finish, OutputBaseName).
  std::string m_title;
  // True when the title came from a "#title" line of the source rather
  // than from the command line: such a title must not pick a directory.
  bool m_titleFromSource = false;
  std::string m_info;

  CPuzzleSectionReader m_puzzleReader;
  CCatalogue m_catalogue;
  CWordBuckets m_words;
  CPalmDatabase m_database;
  // The records' sizes as they grow, record 0 being the catalogue.
  CSizeLedger m_sizes{kEmptyBucketSize};
};
