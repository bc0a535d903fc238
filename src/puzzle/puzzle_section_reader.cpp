#include "puzzle/puzzle_section_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "source/header_directives.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kWordsMarker = "#puzzle_words";
constexpr std::string_view kEndMarker = "#puzzle_end";

constexpr std::string_view kBadPuzzleTitle =
    "Error in puzzle title!\nFormat: #puzzle \"puzzle_name\"";
constexpr std::string_view kRowLengthDiffers = "Puzzle row length differs from the first row!";
constexpr std::string_view kRowTooLong = "Puzzle row is longer than 255 characters!";
constexpr std::string_view kTooManyRows = "Puzzle has more than 255 rows!";
constexpr std::string_view kWordsWithoutGrid = "No puzzle words allowed when no puzzle is defined!";
constexpr std::string_view kNoPuzzleEnd =
    "End of file found while looking for \"#puzzle_end\" directive!";
constexpr std::string_view kTooManyPuzzleWords = "Too many puzzle words!";

// Width, height, column and row are single bytes in the puzzle block, and
// the placement count 16 bits.
constexpr std::size_t kMaxGridSide = 255;
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
// A search that tried more starts and letters than this costs ten times or
// more what keeping and looking up a word's letters does.
constexpr std::size_t kCostlySearch = 256;
constexpr CWordLocator::CZeroBytes kNoZero = CWordLocator::CZeroBytes::kNone;

// The fault of a line that gave `status`, not kLine: empty when the line
// source failed, whose own fault then stands.
std::string LineFault(CLineStatus status) {
  return status == CLineStatus::kEnd ? std::string(kNoPuzzleEnd) : std::string();
}

constexpr std::string_view kCompass[] = {"north", "northeast", "east", "southeast",
                                         "south", "southwest", "west", "northwest"};

// Where the game will look for a word the author may have drawn elsewhere.
// Kept out of the reading loop, which it would crowd.
[[gnu::noinline]] std::string DescribePlaces(const std::string& word, std::size_t places,
                                             const CWordLocation& first) {
  // In one string: a source may give hundreds of these.
  constexpr std::string_view kCanBeRead = " can be read in ";
  constexpr std::string_view kFirst = " places; the game is given the first: column ";
  const std::string_view compass = kCompass[first.m_direction];
  std::string text;
  text.reserve(word.size() + kCanBeRead.size() + kFirst.size() + compass.size() + 32);
  text += word;
  text += kCanBeRead;
  AppendDecimal(text, places);
  text += kFirst;
  AppendDecimal(text, first.m_column + 1);
  text += ", row ";
  AppendDecimal(text, first.m_row + 1);
  text += ", ";
  text += compass;
  text += '.';
  return text;
}

std::string Letters(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " letter" : " letters");
}

// The length of the first line of `run` when the row loop would take it
// as a puzzle's first row, as it lies: a line feed after it, no marker,
// no more letters than a row may have. 0 otherwise, and for a line of no
// letters, which is no plain line.
std::size_t FirstRowWidth(std::span<const char> run, const CByteSearch& lineFeeds) {
  const std::size_t lineFeed = lineFeeds.In({run.data(), run.size()});
  if (lineFeed == run.size() || lineFeed == 0) return 0;
  const std::size_t length = lineFeed - (run[lineFeed - 1] == '\r' ? 1 : 0);
  if (length > kMaxGridSide) return 0;
  if (const std::string_view line(run.data(), length); line == kWordsMarker || line == kEndMarker)
    return 0;
  return length;
}

// Takes the rows that follow, from a source that shows its lines ahead,
// as long as each is a line Next would hand out as it lies and the row
// loop would take as it is: `puzzle.m_width` bytes (the first row's, for
// the first), no marker, no more than the most rows. Leaves any other
// line, with everything it may cause, to that loop. Adds the rows taken
// to `rows`.
void TakePlainRows(CLineSource& lines, CPuzzle& puzzle, std::size_t& rows) {
  const std::span<const char> run = lines.PlainRun();
  if (run.empty()) return;
  const CByteSearch lineFeeds('\n');
  const std::size_t width =
      rows == 0 ? FirstRowWidth(run, lineFeeds) : static_cast<std::size_t>(puzzle.m_width);
  // A row of no letters is no plain line; the loop takes what follows it.
  if (width == 0) return;
  // Only a row as long as a marker can read as one.
  const bool mayBeMarker = width == kWordsMarker.size() || width == kEndMarker.size();
  const char* const begin = run.data();
  const char* const end = begin + run.size();
  // Where each row taken starts: all are copied at once once they are
  // known, which costs less than growing the grid row by row.
  std::array<const char*, kMaxGridSide> starts;
  std::size_t taken = 0;
  const char* row = begin;
  while (rows + taken < kMaxGridSide) {
    const auto left = static_cast<std::size_t>(end - row);
    std::size_t lineFeed;
#if defined(__SSE2__)
    if (width <= 16 && left >= 18) {
      // Where the row's line feed should be, looked at there: the next
      // row's place then follows from the width, and does not wait for a
      // search of this one. No line feed may come before it.
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
      const auto early = static_cast<std::uint32_t>(
                             _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))) &
                         ((1U << width) - 1);
      if (early != 0) break;
      if (row[width] == '\n') {
        lineFeed = width;
      } else if (row[width] == '\r' && row[width + 1] == '\n') {
        lineFeed = width + 1;
      } else {
        break;
      }
    } else
#endif
    {
      lineFeed = lineFeeds.In({row, left});
      if (lineFeed == left) break;
    }
    // The row as Next hands it out: a CR before the line feed cut, and no
    // other control byte left at its end.
    if (lineFeed != width && (lineFeed != width + 1 || row[width] != '\r')) break;
    if (!IsVisible(row[0]) || row[0] == ';' || IsControlByte(row[width - 1])) break;
    if (const std::string_view line(row, width);
        mayBeMarker && (line == kWordsMarker || line == kEndMarker))
      break;
    starts[taken++] = row;
    row += lineFeed + 1;
  }
  if (taken == 0) return;
  puzzle.m_width = static_cast<std::int32_t>(width);
  const std::size_t at = puzzle.m_grid.size();
  puzzle.m_grid.resize(at + taken * width);
  std::uint8_t* into = puzzle.m_grid.data() + at;
  if (width >= 8 && width <= 16) {
    // The usual widths: each row copied as two words, which overlap for a
    // row shorter than 16, with no call to copy a few bytes.
    for (std::size_t i = 0; i < taken; ++i, into += width) {
      std::uint64_t head = 0;
      std::uint64_t tail = 0;
      std::memcpy(&head, starts[i], sizeof head);
      std::memcpy(&tail, starts[i] + width - sizeof tail, sizeof tail);
      std::memcpy(into, &head, sizeof head);
      std::memcpy(into + width - sizeof tail, &tail, sizeof tail);
    }
  } else {
    for (std::size_t i = 0; i < taken; ++i, into += width) std::memcpy(into, starts[i], width);
  }
  rows += taken;
  lines.TakePlainLines(static_cast<std::size_t>(row - begin), static_cast<std::uint32_t>(taken));
}

// The word lines of a puzzle, taken from a source that shows its lines
// ahead (CLineSource::PlainRun) without a call per line, each only when
// it is a line Next would hand out as it lies. The source is told of the
// lines taken only when something is to read where it stands: the next
// line that is not plain, a message, the end of the words.
class CPlainLines {
 public:
  explicit CPlainLines(CLineSource& lines) : m_lines(lines) { Renew(); }

  // The next line of the run as `line`, when it is a plain one: ended by
  // a line feed, its first byte visible and no ';', no control byte at its
  // end once a CR before the line feed is cut, and no longer than a line
  // may be. False, taking nothing, for any other line.
  bool Take(std::string_view& line) {
    const char* const start = m_run.data() + m_taken;
    const std::size_t left = m_run.size() - m_taken;
    std::size_t length = m_lineFeeds.In({start, left});
    if (length == left) return false;
    const std::size_t taken = length + 1;
    if (length != 0 && start[length - 1] == '\r') --length;
    if (length == 0 || length > kMaxLineLength || !IsVisible(start[0]) || start[0] == ';' ||
        IsControlByte(start[length - 1]))
      return false;
    line = {start, length};
    m_taken += taken;
    ++m_count;
    return true;
  }
  // Passes over the lines taken in the source, which then stands after
  // the last of them.
  void Settle() {
    if (m_count == 0) return;
    m_lines.TakePlainLines(m_taken, m_count);
    m_run = m_run.subspan(m_taken);
    m_taken = 0;
    m_count = 0;
  }
  // Takes up the run again once the source has handed out a line itself.
  void Renew() {
    m_run = m_lines.PlainRun();
    m_taken = 0;
    m_count = 0;
  }

 private:
  CLineSource& m_lines;
  const CByteSearch m_lineFeeds{'\n'};
  std::span<const char> m_run;
  std::size_t m_taken = 0;
  std::uint32_t m_count = 0;
};

// Tells `repeatSeen`, if anybody listens, of `word` listed again, where
// the source stands at its line.
void TellRepeat(CPlainLines& plain, const CPuzzleSectionReader::CRepeatSeen& repeatSeen,
                std::string_view word) {
  if (!repeatSeen) return;
  plain.Settle();
  repeatSeen(word);
}

}  // namespace

CPuzzleSection CPuzzleSectionReader::Read(std::optional<std::string_view> rest, CLineSource& lines,
                                          const CRepeatSeen& repeatSeen,
                                          const CWarningSeen& warningSeen) {
  CPuzzleSection section;
  const std::optional<std::string_view> quoted = rest ? QuotedArgument(*rest) : std::nullopt;
  if (!quoted) {
    section.m_fault = kBadPuzzleTitle;
    return section;
  }
  // Checked for its form only, as the file does not keep it, and kept for
  // a message as a name is, cut to its capacity: in storage of its own,
  // since the line it lies in may give way to the next.
  std::array<char, kPuzzleNameCapacity - 1> nameStorage;
  const std::size_t nameLength = std::min(quoted->size(), nameStorage.size());
  if (nameLength != 0) std::memcpy(nameStorage.data(), quoted->data(), nameLength);
  const std::string_view name(nameStorage.data(), nameLength);
  CPuzzle* const puzzle = &m_puzzle;
  puzzle->m_width = puzzle->m_height = 0;
  puzzle->m_grid.clear();
  puzzle->m_placements.clear();
  std::string_view marker;
  auto fault = ReadRows(lines, *puzzle, marker);
  if (!fault && marker == kWordsMarker) fault = ReadWords(lines, *puzzle, repeatSeen, warningSeen);
  // An empty puzzle is valid in the format, but the game has nothing to
  // show or nothing to find.
  if (warningSeen && !fault && (puzzle->m_height == 0 || puzzle->m_placements.empty())) {
    warningSeen("Puzzle \"" + lines.Quoted(name) + "\" has no " +
                (puzzle->m_height == 0 ? "rows" : "words") + ".");
  }
  if (fault) {
    section.m_fault = std::move(*fault);
  } else {
    section.m_puzzle = puzzle;
  }
  return section;
}

std::optional<std::string> CPuzzleSectionReader::ReadRows(CLineSource& lines, CPuzzle& puzzle,
                                                          std::string_view& marker) {
  std::size_t rows = 0;
  for (;;) {
    // A mapped source's rows need no more than a look at where each ends.
    TakePlainRows(lines, puzzle, rows);
    if (const CLineStatus status = lines.Next(); status != CLineStatus::kLine)
      return LineFault(status);
    const std::string_view line = lines.Line();
    if (line == kWordsMarker || line == kEndMarker) {
      marker = line;
      break;
    }
    if (line.size() > kMaxGridSide)
      return std::string(kRowTooLong) + " This row has " + std::to_string(line.size()) + ".";
    if (rows > 0 && line.size() != static_cast<std::size_t>(puzzle.m_width))
      return std::string(kRowLengthDiffers) + " This row has " + Letters(line.size()) +
             ", the first has " + std::to_string(puzzle.m_width) + ".";
    if (rows == kMaxGridSide) return std::string(kTooManyRows);
    puzzle.m_width = static_cast<std::int32_t>(line.size());
    AppendBytes(puzzle.m_grid, line);
    ++rows;
  }
  puzzle.m_height = static_cast<std::int32_t>(rows);
  if (marker == kWordsMarker && rows == 0) return std::string(kWordsWithoutGrid);
  return std::nullopt;
}

std::optional<std::string> CPuzzleSectionReader::ReadWords(CLineSource& lines, CPuzzle& puzzle,
                                                           const CRepeatSeen& repeatSeen,
                                                           const CWarningSeen& warningSeen) {
  m_listedWords.Clear();
  m_placementsSeen.Reset(puzzle.m_width, puzzle.m_height);
  // Rows of no letters make a grid without cells, where no word is found;
  // any other grid is indexed once for all its words.
  const bool hasCells = puzzle.m_width > 0;
  if (hasCells) {
    m_locator.Index(puzzle);
    // With enough words ahead, a large grid's index is cheaper built at
    // once than after scans have cost what it does.
    if (const std::size_t worth = m_locator.WordsWorthAnIndex();
        worth != 0 && lines.HasLinesBefore(kEndMarker, worth))
      m_locator.IndexAtFirstSearch();
    m_locator.WordsLieIn(lines.PlainRun());
  }
  bool costly = false;
  CPlainLines plain(lines);
  for (;;) {
    std::string_view word;
    if (!plain.Take(word)) {
      plain.Settle();
      if (const CLineStatus status = lines.Next(); status != CLineStatus::kLine)
        return LineFault(status);
      word = lines.Line();
      plain.Renew();
    }
    // Whatever follows reads the source where this line leaves it.
    if (word == kEndMarker) {
      plain.Settle();
      break;
    }
    // A word listed again lies where it lay, so its placement tells it, for
    // the price of searching it again. While searching is costly (the last
    // search cost more than a look-up of the word's letters would many
    // times over, or the grid has defeated the cheap ways of searching), a
    // word is known by its letters first, and a costly word is kept by its
    // letters: a word listed again and again then costs its search once.
    const bool byLetters = costly || m_locator.HasSortedStarts();
    if (byLetters && m_listedWords.Contains(word, puzzle)) {
      TellRepeat(plain, repeatSeen, word);
      continue;
    }
    const std::size_t workBefore = m_locator.SearchWork();
    // A line never holds a zero byte: the line source refuses one.
    const auto location = hasCells ? m_locator.Locate(word, kNoZero) : std::nullopt;
    if (!location) {
      plain.Settle();
      return "Word not found :" + lines.Quoted(word) +
             ". It is not in the grid in any of the eight directions.";
    }
    costly = m_locator.SearchWork() - workBefore > kCostlySearch;
    // A word that fits in the grid has at most 255 letters.
    const CPlacement placement{
        static_cast<std::uint8_t>(location->m_column), static_cast<std::uint8_t>(location->m_row),
        static_cast<std::uint8_t>(word.size()), static_cast<std::uint8_t>(location->m_direction)};
    if (byLetters || costly || m_locator.HasSortedStarts())
      m_listedWords.Insert(word, placement, puzzle);
    if (!m_placementsSeen.Insert(placement)) {
      TellRepeat(plain, repeatSeen, word);
      continue;
    }
    if (puzzle.m_placements.size() == kMaxCount) {
      plain.Settle();
      return std::string(kTooManyPuzzleWords);
    }
    if (warningSeen) {
      if (const std::size_t places = m_locator.CountPlaces(word, *location, kNoZero); places > 1) {
        plain.Settle();
        warningSeen(DescribePlaces(lines.Quoted(word), places, *location));
      }
    }
    puzzle.m_placements.push_back(placement);
  }
  return std::nullopt;
}
