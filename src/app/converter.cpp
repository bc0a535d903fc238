#include "app/converter.h"

#include <algorithm>
#include <new>

#include "platform/platform_error.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kDefaultSource = "plexary.txt";
constexpr std::size_t kTitleLength = kTitleCapacity - 1;
constexpr std::string_view kOptionSeparators = "/- ";

constexpr std::string_view kBadCaseOption =
    "Invalid character case modifier, use -wu[pper] or -wl[ower]!";
constexpr std::string_view kNoSource = "Couldn't find the source file!";
constexpr std::string_view kUnknownDirective = "Unknown directive.";
constexpr std::string_view kSuccess = "Completed successfully!";
constexpr std::string_view kOutOfMemory = "Out of memory.";

// The command line's blanks: every byte from 1 to 32.
bool IsCommandLineBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

std::string ExpandStripSet(std::string_view spelled) {
  std::string set(spelled);
  // The option separators cut tokens, so a space and a minus are spelled
  // as S and M.
  std::replace(set.begin(), set.end(), 'S', ' ');
  std::replace(set.begin(), set.end(), 'M', '-');
  return set;
}

}  // namespace

CConverter::CConverter(CConsole& console) : m_console(console) {}

int CConverter::Run(const char* commandLine) {
  bool succeeded = false;
  std::string platformFailure;
  try {
    if (ParseCommandLine(commandLine ? commandLine : "")) {
      CutTitleExtension();
      if (!m_source.Open(m_sourcePath)) {
        Fail(kNoSource);
      } else {
        succeeded = ConvertSource(m_source);
      }
    }
  } catch (const CPlatformError& failure) {
    succeeded = false;
    platformFailure = failure.what();
  } catch (const std::bad_alloc&) {
    succeeded = false;
    platformFailure = kOutOfMemory;
  }
  m_source.Close();
  Report(succeeded, platformFailure);
  m_puzzles.clear();
  return succeeded ? 0 : 1;
}

void CConverter::Report(bool succeeded, const std::string& platformFailure) {
  if (m_silent) return;
  if (succeeded) {
    m_console.Show(kCaptionSuccess, kSuccess);
  } else if (!platformFailure.empty()) {
    m_console.Show(kCaptionError, platformFailure);
  } else {
    m_console.Show(kCaptionError, "Error in line " +
                                      std::to_string(m_lineNumber) + ": " +
                                      m_error);
  }
}

bool CConverter::Fail(std::string_view message) {
  m_error = message;
  return false;
}

bool CConverter::ParseCommandLine(std::string_view commandLine) {
  m_sourcePath = kDefaultSource;
  m_title = kDefaultSource;
  if (commandLine.empty()) return true;

  std::size_t start = 0;
  while (start < commandLine.size() && IsCommandLineBlank(commandLine[start]))
    ++start;
  std::size_t end;
  std::size_t options;
  if (start < commandLine.size() && commandLine[start] == '"') {
    ++start;
    end = std::min(commandLine.find('"', start), commandLine.size());
    options = std::min(end + 1, commandLine.size());
  } else {
    // Only the space ends an unquoted path; a tab belongs to it.
    end = std::min(commandLine.find(' ', start), commandLine.size());
    options = end;
  }
  m_sourcePath = commandLine.substr(start, end - start);
  m_title = m_sourcePath.substr(0, kTitleLength);
  return ParseOptions(commandLine.substr(options)) &&
         ConvertStripSet(commandLine);
}

// A command line typed in UTF-8 spells the characters to strip in UTF-8,
// but the words they are stripped from are Palm Latin.
bool CConverter::ConvertStripSet(std::string_view commandLine) {
  if (!IsMultiByteUtf8(commandLine)) return true;
  const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(m_stripSet);
  if (conversion.m_fault != CConversionFault::kNone)
    return Fail(DescribeConversionFault(conversion));
  return true;
}

bool CConverter::ParseOptions(std::string_view options) {
  std::size_t position = 0;
  for (;;) {
    position = options.find_first_not_of(kOptionSeparators, position);
    if (position == std::string_view::npos) return true;
    const std::size_t end =
        std::min(options.find_first_of(kOptionSeparators, position),
                 options.size());
    const std::string_view token = options.substr(position, end - position);
    position = end;
    switch (token[0]) {
      case 'r':
        m_stripSet = ExpandStripSet(token.substr(1));
        break;
      case 's':
        m_silent = true;
        break;
      case 'w':
        if (token.size() > 1 && token[1] == 'u') {
          m_caseMode = CCaseMode::kUpper;
        } else if (token.size() > 1 && token[1] == 'l') {
          m_caseMode = CCaseMode::kLower;
        } else {
          return Fail(kBadCaseOption);
        }
        break;
      default:
        break;  // unknown options are ignored, as they always were
    }
  }
}

void CConverter::CutTitleExtension() {
  std::size_t cut = m_title.find(".txt");
  if (cut == std::string::npos) cut = m_title.find(".TXT");
  if (cut != std::string::npos) m_title.resize(cut);
}

bool CConverter::ConvertSource(CByteStream& source) {
  m_reader = std::make_unique<CLineReader>(source);
  for (;;) {
    switch (ReadSignificantLine()) {
      case CLineStatus::kFailed:
        return false;
      case CLineStatus::kEnd:
        return Finish();
      case CLineStatus::kLine:
        if (!DispatchDirective()) return false;
        break;
    }
  }
}

bool CConverter::DispatchDirective() {
  const std::string_view token = CutDirectiveToken();
  if (token == "#title") return ParseTitle();
  if (token == "#Info") return ParseInfo();
  if (token == "#puzzle") return ParsePuzzle();
  if (token == "#words") return ParseWords();
  return Fail(kUnknownDirective);
}

std::string CConverter::AsWritten(std::string_view text) const {
  return SourceIsUtf8() ? PalmLatinToUtf8(text) : std::string(text);
}

std::string_view CConverter::CutDirectiveToken() {
  const std::string_view line = Line();
  std::size_t start = line.find_first_not_of(' ', m_tokenPosition);
  if (start == std::string_view::npos) start = line.size();
  const std::size_t end = std::min(line.find(' ', start), line.size());
  // Like the runtime tokeniser, step over the space that ended the token.
  m_tokenPosition = end < line.size() ? end + 1 : end;
  return line.substr(start, end - start);
}

std::optional<std::string_view> CConverter::RestOfLine() {
  const std::string_view line = Line();
  if (m_tokenPosition >= line.size()) return std::nullopt;
  const std::string_view rest = line.substr(m_tokenPosition);
  m_tokenPosition = line.size();
  return rest;
}
