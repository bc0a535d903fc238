/*
 * Scans a draft once from top to bottom and collects the puzzle sections that have a word list but
 * no rows. ReadDraft settles the encoding and the start offset first, since the line reader needs
 * both, then takes lines from one reader that it shares with ReadSection. Each section therefore
 * consumes its own lines, and the outer loop resumes behind its end marker. Offsets always refer
 * to the draft's original bytes, while the text compared and stored is the trimmed, converted
 * line.
 */
#include "generate/draft.h"

#include <algorithm>
#include <span>

#include "source/encoding_detector.h"
#include "source/palm_latin.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kWordsMarker = "#puzzle_words";
constexpr std::string_view kEndMarker = "#puzzle_end";
constexpr std::size_t kMaxLineLength = 511;
constexpr std::size_t kPuzzleNameCapacity = 80;

constexpr std::string_view kNulByte = "Line contains a NUL byte!";
constexpr std::string_view kLineTooLong = "Line is longer than 511 characters!";
constexpr std::string_view kBadPuzzleTitle =
    "Error in puzzle title!\nFormat: #puzzle \"puzzle_name\"";
constexpr std::string_view kNoPuzzleEnd =
    "End of file found while looking for \"#puzzle_end\" directive!";

struct CRawLine {
  std::size_t m_begin = 0;
  std::size_t m_end = 0;   // before the LF
  std::size_t m_next = 0;  // behind the LF
};

// A last line without LF ends at the text's size, and m_next is held there too: "ab\ncd" gives {0,
// 2, 3} and {3, 5, 5}. A final LF adds no empty line behind it.
std::vector<CRawLine> SplitLines(std::string_view text, std::size_t start) {
  std::vector<CRawLine> lines;
  std::size_t begin = start;
  while (begin < text.size()) {
    const std::size_t feed = text.find('\n', begin);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    lines.push_back({begin, end, std::min(end + 1, text.size())});
    begin = end + 1;
  }
  return lines;
}

std::string LineEndOf(std::string_view text, const CRawLine& line) {
  // The first test keeps an empty line from looking at the byte before it, which belongs to the
  // previous line or lies before the text.
  return line.m_end > line.m_begin && text[line.m_end - 1] == '\r' ? "\r\n" : "\n";
}

// Walks the draft's lines as the converter's reader hands them out.
class CDraftReader {
 public:
  CDraftReader(std::string_view text, std::size_t start, bool utf8)
      : m_text(text), m_lines(SplitLines(text, start)), m_utf8(utf8) {}

  enum class CStatus { kLine, kEnd, kFailed };

  CStatus Next(CLineError& error) {
    while (m_index < m_lines.size()) {
      const CRawLine& raw = m_lines[m_index++];
      const std::string_view whole = m_text.substr(raw.m_begin, raw.m_end - raw.m_begin);
      // Looked for before anything is cut or skipped, so a NUL in a comment or at the end of a
      // line fails too.
      if (whole.find('\0') != std::string_view::npos) return Fail(kNulByte, error);
      const std::string_view content = CutTrailingControl(whole);
      if (IsBlankOrComment(content)) continue;
      m_line.assign(content);
      if (m_utf8) {
        const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(m_line);
        if (conversion.m_fault != CConversionFault::kNone)
          return Fail(DescribeConversionFault(conversion), error);
      }
      // Measured after the conversion, so a character of two UTF-8 bytes that becomes one Palm
      // Latin byte counts once.
      if (m_line.size() > kMaxLineLength) return Fail(kLineTooLong, error);
      return CStatus::kLine;
    }
    return CStatus::kEnd;
  }

  const std::string& Line() const { return m_line; }
  // Next has already stepped past the line, so the index is its number counted from 1, skipped
  // lines included. At the end it is the number of the last line.
  std::uint32_t LineNumber() const { return static_cast<std::uint32_t>(m_index); }
  // Valid only after Next has taken a line; before that the index would wrap below zero.
  const CRawLine& Raw() const { return m_lines[m_index - 1]; }
  std::string LineEnd() const { return LineEndOf(m_text, Raw()); }

  CStatus Fail(std::string_view text, CLineError& error) const {
    error = {LineNumber(), std::string(text)};
    return CStatus::kFailed;
  }

 private:
  std::string_view m_text;
  std::vector<CRawLine> m_lines;
  bool m_utf8;
  std::size_t m_index = 0;
  std::string m_line;
};

using CStatus = CDraftReader::CStatus;

// The directive word of `line` and the rest behind the space that ends it,
// the way the converter's tokeniser cuts them.
std::pair<std::string_view, std::optional<std::string_view>> CutDirective(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) start = line.size();
  const std::size_t end = std::min(line.find(' ', start), line.size());
  // A single space behind the token with nothing after it counts as no rest: "#puzzle " has its
  // space at 7 and size 8.
  if (end >= line.size() || end + 1 >= line.size())
    return {line.substr(start, end - start), std::nullopt};
  return {line.substr(start, end - start), line.substr(end + 1)};
}

// Reads the section of the "#puzzle" line just read, up to "#puzzle_end".
// A puzzle with rows is left alone; one without is added to `draft`.
bool ReadSection(CDraftReader& reader, std::optional<std::string_view> rest, CDraft& draft,
                 CLineError& error) {
  CDraftPuzzle puzzle;
  puzzle.m_line = reader.LineNumber();
  puzzle.m_rowsAt = reader.Raw().m_next;
  puzzle.m_lineEnd = reader.LineEnd();
  std::string name;
  const auto afterName =
      rest ? ParseQuotedArgument(*rest, name, kPuzzleNameCapacity) : std::nullopt;
  if (!afterName) {
    reader.Fail(kBadPuzzleTitle, error);
    return false;
  }
  // A copy, because rest views the reader's line, which the next call of Next overwrites.
  const std::string shapeText(rest->substr(*afterName));

  std::size_t rows = 0;
  bool inWords = false;
  for (;;) {
    const CStatus status = reader.Next(error);
    if (status == CStatus::kFailed) return false;
    if (status == CStatus::kEnd) {
      error = {reader.LineNumber(), std::string(kNoPuzzleEnd)};
      return false;
    }
    const std::string& line = reader.Line();
    if (line == kEndMarker) break;
    if (!inWords && line == kWordsMarker) {
      inWords = true;
    } else if (!inWords) {
      ++rows;
    } else if (rows == 0) {
      // The row count is final once the words begin, so words are kept only for a puzzle that will
      // need them.
      puzzle.m_words.push_back({line, reader.LineNumber()});
    }
  }
  // A section with neither rows nor a words marker is passed over as well, and the shape text of a
  // skipped section is not parsed.
  if (rows > 0 || !inWords) return true;
  std::string shapeError;
  if (!ParsePuzzleShape(shapeText, puzzle.m_shape, shapeError)) {
    // The reader now stands at the end marker, so the error takes the number saved from the
    // puzzle's first line.
    error = {puzzle.m_line, shapeError};
    return false;
  }
  draft.m_puzzles.push_back(std::move(puzzle));
  return true;
}

}  // namespace

bool ReadDraft(std::string_view bytes, CDraft& draft, CLineError& error) {
  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  CEncodingDetector detector;
  detector.Feed(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  draft = CDraft{};
  draft.m_utf8 = detector.Verdict() == CSourceEncoding::kUtf8;
  draft.m_writeUtf8 = draft.m_utf8 || std::none_of(text.begin(), text.end(), [](char c) {
                        return static_cast<unsigned char>(c) >= 0x80;
                      });
  draft.m_topAt = text.starts_with(kByteOrderMarkText) ? kByteOrderMarkText.size() : 0;
  const std::vector<CRawLine> lines = SplitLines(text, draft.m_topAt);
  if (!lines.empty()) draft.m_firstLineEnd = LineEndOf(text, lines.front());

  CDraftReader reader(text, draft.m_topAt, draft.m_utf8);
  for (;;) {
    const CStatus status = reader.Next(error);
    if (status == CStatus::kFailed) return false;
    if (status == CStatus::kEnd) return true;
    const auto [directive, rest] = CutDirective(reader.Line());
    if (directive == "#words") return true;
    if (directive == "#puzzle" && !ReadSection(reader, rest, draft, error)) return false;
  }
}
