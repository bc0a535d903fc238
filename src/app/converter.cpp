#include "app/converter.h"

#include <algorithm>
#include <new>
#include <span>

#include "platform/platform_error.h"
#include "platform/terminal_text.h"
#include "source/directives.h"
#include "source/header_directives.h"
#include "source/palm_latin.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kNoSource = "Couldn't find the source file!";
constexpr std::string_view kTakenAsAWord =
    "\" in the word list is taken as a word: the word list runs to the end of the file, so "
    "directives go before #words.";
constexpr std::string_view kWordListLookalikes[] = {kTitleDirective,  kInfoDirective,
                                                    kPuzzleDirective, kPuzzleWordsMarker,
                                                    kPuzzleEndMarker, kWordsDirective};
constexpr std::string_view kSuccess = "Completed successfully!";
constexpr std::string_view kOutOfMemory = "Out of memory.";

// `word` as a POSIX shell takes it back: in single quotes unless it holds
// nothing a shell would read otherwise.
std::string QuotedForShell(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_./+,:=@%") == std::string::npos)
    return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

CConverter::CConverter(CConsole& console) : CConverter(console, m_file) {}

CConverter::CConverter(CConsole& console, CDatabaseOutput& output, std::uint64_t catalogueBefore)
    : m_console(console), m_output(output) {
  m_sizes.SetRecordSize(0, kCatalogueHeaderSize + catalogueBefore);
}

int CConverter::RunOn(const CCommandLine& commandLine, CByteStream* source) {
  bool succeeded = false;
  std::string platformFailure;
  m_options = commandLine.m_options;
  m_title = m_options.m_title;
  try {
    succeeded = OpenAndConvert(commandLine, source);
  } catch (const CPlatformError& failure) {
    succeeded = false;
    platformFailure = failure.what();
  } catch (const std::bad_alloc&) {
    succeeded = false;
    platformFailure = kOutOfMemory;
  }
  // The buckets point into the source: they go before it does.
  m_words.Clear();
  m_catalogue.Clear();
  m_source.Close();
  Report(succeeded, platformFailure);
  return succeeded ? 0 : 1;
}

bool CConverter::OpenAndConvert(const CCommandLine& commandLine, CByteStream* source) {
  if (const auto misplaced = OptionsBeforeTheSource(commandLine)) return Fail(*misplaced);
  if (const auto second = SecondSource(commandLine)) return Fail(*second);
  if (!commandLine.m_error.empty()) return Fail(commandLine.m_error);
  for (const std::string& warning : commandLine.m_warnings) WarnOutsideSource(warning);
  if (source != nullptr) return ConvertSource(*source);
  if (!m_source.Open(m_options.m_sourcePath)) return Fail(NoSourceText());
  return ConvertSource(m_source);
}

// A word behind the path that names a file or a directory, or looks like
// a file's name, is a second source: converting the first and quietly
// taking the second for options (recipes.txt as -r with "ecipes.txt", or
// spanish.txt as -s, which hid the refusal itself) would report a success
// that is none.
std::optional<std::string> CConverter::SecondSource(const CCommandLine& commandLine) {
  constexpr std::string_view kOnlyOne = "Only one source file can be converted at a time: \"";
  for (const std::string& word : commandLine.m_words) {
    // "-" or "/" alone are separators, whatever the file system says.
    if (word.find_first_not_of("/- ") == std::string::npos) continue;
    const CPathKind kind = KindOfPath(word);
    if (kind != CPathKind::kNothing)
      return std::string(kOnlyOne) + ShowOutsideText(word) + "\" is a " +
             (kind == CPathKind::kDirectory ? "directory" : "file") + ". " +
             std::string(ConvertEachInTurn());
    if (LooksLikeAFile(word))
      return std::string(kOnlyOne) + ShowOutsideText(word) +
             "\" looks like another source, though there is no such file. Options begin "
             "with - or /, e.g. -wu.";
  }
  return std::nullopt;
}

// An option typed before the source (plexary -wu good.txt) makes it the
// path; when no file of that name exists and a later word names a file,
// that is the mistake to name, with the command line that was meant.
std::optional<std::string> CConverter::OptionsBeforeTheSource(
    const CCommandLine& commandLine) const {
  const std::string& path = m_options.m_sourcePath;
  if (path.empty() || path.front() != '-' || KindOfPath(path) != CPathKind::kNothing)
    return std::nullopt;
  const auto& words = commandLine.m_words;
  const auto source = std::find_if(words.begin(), words.end(), [](const std::string& word) {
    return KindOfPath(word) == CPathKind::kFile;
  });
  if (source == words.end()) return std::nullopt;
  std::string meant = "plexary " + QuotedForShell(*source) + " " + QuotedForShell(path);
  for (auto word = words.begin(); word != words.end(); ++word)
    if (word != source) meant += " " + QuotedForShell(*word);
  return std::string(kNoSource) + " \"" + ShowOutsideText(path) +
         "\" does not exist. Options come after the source: " + ShowOutsideText(meant);
}

// The message for a source that cannot be opened: which, and why.
std::string CConverter::NoSourceText() const {
  const std::string& path = m_options.m_sourcePath;
  std::string text(kNoSource);
  if (path.empty()) return text + " The command line names none.";
  const std::string quoted = " \"" + path + "\" ";
  switch (KindOfPath(path)) {
    case CPathKind::kDirectory:
      return text + quoted + "is a directory.";
    case CPathKind::kFile:
      return text + quoted + "cannot be opened: " + m_source.OpenFailure() + ".";
    case CPathKind::kNothing:
      break;
  }
  text += quoted + "does not exist.";
  // The source always comes first: "plexary -s words.txt" names a source
  // called "-s".
  if (path.front() == '-' || path.front() == '/')
    text += " Options come after the source; plexary --help shows them.";
  return text;
}

void CConverter::Report(bool succeeded, const std::string& platformFailure) {
  if (m_options.m_silent) return;
  WarnOfMixedEncoding();
  if (succeeded) {
    m_console.Show(kCaptionSuccess, std::string(kSuccess) + " " + m_outcome);
    return;
  }
  CDiagnostic error;
  if (!platformFailure.empty()) {
    error.m_text = error.m_boxText = platformFailure;
  } else if (m_errorOutsideSource) {
    error.m_text = error.m_boxText = m_error;
  } else if (!m_error.empty()) {
    ReportSourceError(m_error);
    return;
  } else if (m_errorsAtLimit) {
    error.m_text = error.m_boxText =
        "Stopped after " + std::to_string(kMostErrors) +
        " errors, which may have caused some of the later ones: correct them and convert "
        "again for the rest.";
  } else {
    // Every error was told as it came.
    return;
  }
  m_console.Report(error);
}

void CConverter::ReportSourceError(std::string_view message) {
  CDiagnostic error;
  const std::uint32_t line = m_lines ? m_lines->LineNumber() : 0;
  if (m_lines) {
    error.m_file = m_options.m_sourcePath;
    error.m_line = line;
  }
  error.m_text = message;
  error.m_boxText = "Error in line " + std::to_string(line) + ": " + error.m_text;
  m_console.Report(error);
}

bool CConverter::Recover(std::string_view message) {
  if (!m_options.m_silent) {
    // The encoding's warning may explain the error; it comes first.
    WarnOfMixedEncoding();
    ReportSourceError(message);
  }
  if (++m_errorCount < kMostErrors) return true;
  m_errorsAtLimit = true;
  return false;
}

bool CConverter::RecoverLine() {
  if (m_lines->FaultEndsTheReading()) return FailLine();
  return Recover(m_lines->Fault());
}

void CConverter::WarnAt(std::string text, std::string_view caption, std::string boxText,
                        bool inSource) {
  if (m_options.m_silent) return;
  CDiagnostic warning;
  warning.m_severity = CSeverity::kWarning;
  if (m_lines && inSource) {
    warning.m_file = m_options.m_sourcePath;
    warning.m_line = m_lines->LineNumber();
  }
  warning.m_text = std::move(text);
  warning.m_caption = caption;
  warning.m_boxText = std::move(boxText);
  m_console.Report(warning);
}

void CConverter::Warn(std::string text) {
  if (m_options.m_silent) return;
  constexpr std::string_view kInLine = "Warning in line ";
  std::string boxText;
  boxText.reserve(kInLine.size() + 12 + text.size());
  boxText += kInLine;
  AppendDecimal(boxText, m_lines->LineNumber());
  boxText += ": ";
  boxText += text;
  WarnAt(std::move(text), kCaptionWarning, std::move(boxText));
}

void CConverter::WarnAtLine(std::string text, std::uint32_t line) {
  if (m_options.m_silent) return;
  CDiagnostic warning;
  warning.m_severity = CSeverity::kWarning;
  warning.m_file = m_options.m_sourcePath;
  warning.m_line = line;
  warning.m_caption = kCaptionWarning;
  warning.m_boxText = "Warning in line " + std::to_string(line) + ": " + text;
  warning.m_text = std::move(text);
  m_console.Report(warning);
}

void CConverter::WarnOutsideSource(const std::string& text) {
  WarnAt(text, kCaptionWarning, text, false);
}

bool CConverter::Fail(std::string_view message) {
  m_error = message;
  return false;
}

bool CConverter::FailOutsideSource(std::string_view message) {
  m_errorOutsideSource = true;
  return Fail(message);
}

namespace {

bool StartsLikeADirective(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos && line[first] == '#';
}

}  // namespace

bool CConverter::ConvertSource(CByteStream& source) {
  m_lines = std::make_unique<CSourceLines>(source);
  ListenToPuzzles();
  for (;;) {
    if (m_lineLeft) {
      m_lineLeft = false;
      m_tokenPosition = 0;
      if (!DispatchDirective()) return false;
      continue;
    }
    switch (ReadSignificantLine()) {
      case CLineStatus::kFailed:
        if (!RecoverLine()) return false;
        break;
      case CLineStatus::kEnd:
        return Finish();
      case CLineStatus::kLine:
        if (m_passingOverLines && !StartsLikeADirective(Line())) break;
        m_passingOverLines = false;
        if (!DispatchDirective()) return false;
        break;
    }
  }
}

bool CConverter::DispatchDirective() {
  const std::string_view token = CutDirectiveToken();
  if (token == kTitleDirective) return ParseTitle();
  if (token == kInfoDirective) return ParseInfo();
  if (token == kPuzzleDirective) return ParsePuzzle();
  if (token == kWordsDirective) return ParseWords();
  if (!Recover(UnknownDirective(m_lines->Quoted(token)))) return false;
  // The reading goes on as the author most likely meant it: a slip of
  // #puzzle or #words starts its section, whose own errors are worth
  // finding, where taking its lines for directives would only give an
  // error for each.
  const std::optional<std::string_view> meant = DirectiveMeant(token);
  if (meant == kPuzzleDirective) return ParsePuzzle();
  if (meant == kWordsDirective) return ParseWords();
  // A line outside a section that is no directive at all (rows whose
  // #puzzle line is missing, say) is told once for the lines like it that
  // follow, up to the next line that may be one.
  m_passingOverLines = !token.starts_with('#');
  return true;
}

CLineStatus CConverter::ReadSignificantLine() {
  m_tokenPosition = 0;
  const CLineStatus status = m_lines->Next();
  WarnOfMixedEncoding();
  return status;
}

// A file read as 8-bit in which some significant lines are UTF-8, as when
// text from another editor was pasted in: `crème` would be stored as
// `crÃ¨me` without a word. Told once, as soon as the verdict is known to
// the directive loop, and before an error that may come of it.
void CConverter::WarnOfMixedEncoding() {
  if (!m_lines) return;
  const auto mixed = m_lines->TakeMixedEncoding();
  if (!mixed) return;
  std::string text = "The file is read as 8-bit, as line ";
  AppendDecimal(text, mixed->m_eightBitLine);
  text += " is not UTF-8, but line ";
  AppendDecimal(text, mixed->m_utf8Line);
  text += " is: \"" + mixed->m_sample + "\" will show as \"" + PalmLatinToUtf8(mixed->m_sample) +
          "\". Save the file again in one encoding, UTF-8 or 8-bit, throughout.";
  WarnAtLine(std::move(text), mixed->m_eightBitLine);
}

bool CConverter::ParseTitle() {
  auto title = ReadTitle(RestOfLine());
  if (!title) return Recover(title.Fault());
  m_title = std::move(*title);
  m_titleFromSource = true;
  m_titleLine = m_lines->LineNumber();
  return true;
}

bool CConverter::ParseInfo() {
  auto info = ReadInfo(RestOfLine());
  if (!info) return Recover(info.Fault());
  m_info = std::move(*info);
  return true;
}

// What the puzzle sections tell: every error, and, unless silent, the
// repeats and the warnings (silent, nobody sees their texts, so none is
// built).
void CConverter::ListenToPuzzles() {
  m_puzzleEvents.m_errorSeen = [this](const std::string& text) { return Recover(text); };
  if (m_options.m_silent) return;
  m_puzzleEvents.m_repeatSeen = [this](std::string_view word) {
    const std::string quoted = m_lines->Quoted(word);
    WarnAt(std::string(kCaptionRepeat) + ": " + quoted, kCaptionRepeat, quoted);
  };
  m_puzzleEvents.m_warningSeen = [this](std::string text) { Warn(std::move(text)); };
}

bool CConverter::ParsePuzzle() {
  const CPuzzleSection section =
      m_puzzleReader.Read(RestOfLine(), m_lines->LineNumber(), *m_lines, m_puzzleEvents);
  if (section.m_stopped) return false;
  m_lineLeft = section.m_lineLeft;
  // A section with errors was told of and passed over.
  if (!section.m_puzzle) return true;
  if (m_catalogue.PuzzleCount() == kMaxPuzzles) return Fail(kTooManyPuzzles);
  m_sizes.Grow(0, section.m_puzzle->BlockSize());
  if (!m_sizes.FitsTheFormat()) return Fail(kDatabaseTooLarge);
  m_catalogue.Add(*section.m_puzzle);
  return true;
}

bool CConverter::ParseWords() {
  const CWordRules rules{m_options.m_caseMode, m_options.m_stripSet};
  // The word list is the last section, so it can only take the file past
  // what its offsets address when the puzzles have taken it nearly there
  // already: its buckets come behind the catalogue, whose size counts for
  // them. Only then is every line counted as it comes.
  const bool mayOutgrow = m_sizes.EndOffset() + kMostWordSectionBytes > kLargestRecordOffset;
  // Plain word lines are filed in one go, without being handed out one by
  // one; any other line comes the usual way.
  const bool takesPlainLines =
      rules.m_caseMode == CCaseMode::kKeep && rules.m_stripSet.empty() && !mayOutgrow;
  for (;;) {
    if (takesPlainLines) {
      if (const CLineRun run = m_lines->LineRun(); !run.m_bytes.empty()) {
        const CWordBuckets::CTaken taken = m_words.AddPlainLines(run);
        m_lines->TakePlainLines(taken.m_bytes, taken.m_lines);
      }
    }
    switch (ReadSignificantLine()) {
      case CLineStatus::kEnd:
        for (std::size_t i = 1; i < m_words.BucketCount(); ++i)
          m_sizes.SetRecordSize(i, m_words.BucketSize(i));
        return true;
      case CLineStatus::kFailed:
        if (!RecoverLine()) return false;
        break;
      case CLineStatus::kLine:
        // Every directive starts with '#', after spaces at most; this runs
        // for every word line.
        if (Line().front() == '#' || Line().front() == ' ') WarnIfDirective(Line());
        // Each word line stands on its own: the next one is read after a
        // wrong one.
        if (const std::string_view fault = m_words.Add(Line(), rules, m_lines->LineStaysPut());
            !fault.empty()) {
          // Past the most words, every later one would be too many.
          if (fault == kTooManyWords) return Fail(fault);
          if (!Recover(fault)) return false;
          break;
        }
        if (mayOutgrow) {
          m_sizes.SetRecordSize(m_words.LastBucket(), m_words.BucketSize(m_words.LastBucket()));
          if (!m_sizes.FitsTheFormat()) return Fail(kDatabaseTooLarge);
        }
        break;
    }
  }
}

// The word list takes every line to the end of the file, so a directive
// written after "#words" silently becomes a word.
void CConverter::WarnIfDirective(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  if (start == line.size() || line[start] != '#') return;
  std::size_t end = start;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  const std::string_view token = line.substr(start, end - start);
  for (const std::string_view directive : kWordListLookalikes) {
    if (token == directive) {
      std::string text = "\"";
      text.append(token).append(kTakenAsAWord);
      Warn(text);
      return;
    }
  }
}

std::string_view CConverter::CutDirectiveToken() {
  const CDirectiveSplit split = SplitDirective(Line(), m_tokenPosition);
  m_tokenPosition = split.m_restAt;
  return split.m_word;
}

std::optional<std::string_view> CConverter::RestOfLine() {
  const std::string_view line = Line();
  if (m_tokenPosition >= line.size()) return std::nullopt;
  const std::string_view rest = line.substr(m_tokenPosition);
  m_tokenPosition = line.size();
  return rest;
}
