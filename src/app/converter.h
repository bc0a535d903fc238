// The one object of a conversion: it reads the command line and the source,
// collects puzzles and word buckets, and writes the database. Each source
// directive has its handler here; the handlers are defined beside the part
// of the format they read (source/, puzzle/, words/, pdb/).
//
// Faults of the input are values: the step that finds one stores its
// message in m_error and returns false, and Run reports it once, as
// "Error in line N: message". Only failures of the machine throw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "pdb/palm_database.h"
#include "pdb/size_ledger.h"
#include "platform/byte_stream.h"
#include "platform/console.h"
#include "platform/source_file.h"
#include "puzzle/word_set.h"
#include "puzzle/puzzle.h"
#include "source/line_reader.h"
#include "source/text_rules.h"
#include "words/case_mode.h"

inline constexpr std::size_t kMaxLineLength = 511;
// Room for the longest line the reader accepts, with space to spare for
// bytes that a line loses before its length is checked: in a UTF-8 source
// a line of 511 Palm Latin characters may take 1533 bytes before it is
// converted.
inline constexpr std::size_t kLineStorage = 2048;
// Capacities of the quoted arguments, terminator included: a title keeps at
// most 79 bytes, an info text 127.
inline constexpr std::size_t kTitleCapacity = 80;
inline constexpr std::size_t kInfoCapacity = 128;
inline constexpr std::size_t kPuzzleNameCapacity = 80;

enum class CLineStatus { kLine, kEnd, kFailed };

class CConverter {
 public:
  explicit CConverter(CConsole& console);
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  // Converts as `commandLine` asks and shows the outcome. Returns 0 when
  // the database was written, 1 otherwise.
  int Run(const CCommandLine& commandLine);
  // The same for a command line in one string (null counts as empty).
  int Run(const char* commandLine) {
    return Run(ParseCommandLine(commandLine ? commandLine : ""));
  }

  // The steps of Run, public so that tests can take them one at a time.

  // Reads the directives of `source` to its end and writes the database.
  // Returns true only when the database was written.
  bool ConvertSource(CByteStream& source);

  // Reads the next significant line, which Line() then gives; kEnd at the
  // end of the source (and on every later call), kFailed with m_error set
  // for a line that cannot be taken at all.
  CLineStatus ReadSignificantLine();
  std::string_view Line() const { return {m_lineText, m_lineLength}; }

  // The directive handlers. Each is called with the directive token cut
  // off the current line and returns false with m_error set on a fault.
  bool ParseTitle();
  bool ParseInfo();
  bool ParsePuzzle();
  bool ParseWords();
  // The end of the source: builds the catalogue record and writes the
  // database. False, with m_error set, when there is nothing to write or
  // the output would replace the source.
  bool Finish();

  // The tokeniser over the current line. CutDirectiveToken skips leading
  // spaces and gives the token up to the next space; RestOfLine then gives
  // everything behind that space, or none when the token ended the line.
  std::string_view CutDirectiveToken();
  std::optional<std::string_view> RestOfLine();

  // Files one line of the word section into its bucket.
  bool AddWordLine(std::string_view line);

  // True when the source, judged as a whole once its first line has been
  // read, is UTF-8: its lines then reach the handlers in Palm Latin.
  bool SourceIsUtf8() const {
    return m_reader && m_reader->Encoding() == CSourceEncoding::kUtf8;
  }
  // A text of the source, in Palm Latin, as the user wrote it: converted
  // back to UTF-8 for a UTF-8 source, so that messages show it readably.
  std::string AsWritten(std::string_view text) const;
  // The same, for a message: control bytes shown, never sent raw.
  std::string Quoted(std::string_view text) const {
    return ShowControlBytes(AsWritten(text));
  }

  COptions m_options;
  std::vector<std::unique_ptr<CPuzzle>> m_puzzles;
  std::int32_t m_wordCount = 0;
  CPalmDatabase m_database;
  // The records' sizes as they grow, record 0 being the catalogue.
  CSizeLedger m_sizes{kEmptyBucketSize};
  CSourceFile m_source;
  std::unique_ptr<CLineReader> m_reader;
  // Where the reader puts a line it cannot hand out in place.
  std::array<char, kLineStorage> m_lineStorage{};
  // The current line: in m_lineStorage or in the reader's buffer.
  const char* m_lineText = m_lineStorage.data();
  std::size_t m_lineLength = 0;
  std::string m_error;
  // Counts every line read, blank and comment lines too; 32 bits, so that a
  // long source never shows a wrapped number.
  std::uint32_t m_lineNumber = 0;
  // The title as the source path or the last "#title" gave it: the path's
  // own bytes, or the Palm Latin of the "#title" line. The database name
  // is its Palm Latin form, the output file name its form as the user
  // wrote it (Finish, OutputBaseName).
  std::string m_title;
  // True when the title came from a "#title" line of the source rather
  // than from the command line: such a title must not pick a directory.
  bool m_titleFromSource = false;
  std::string m_info;

 private:
  bool Fail(std::string_view message);
  bool DispatchDirective();
  void Report(bool succeeded, const std::string& platformFailure);
  bool SetDatabaseName();
  std::string OutputBaseName() const;
  bool WouldOverwriteSource(const std::string& fileName) const;
  void WarnAboutLargeRecords();

  CConsole& m_console;
  std::size_t m_tokenPosition = 0;
  // Where a word is cleaned up, and a puzzle's rows and placements are
  // gathered; kept, so that their storage serves the whole source.
  std::string m_wordScratch;
  CByteArray m_gridScratch;
  std::vector<CPlacement> m_placementScratch;
  CWordSet m_listedScratch;
  CLocatorCache m_locatorScratch;
};
