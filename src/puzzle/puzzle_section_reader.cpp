#include "puzzle/puzzle_section_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "puzzle/nearby_places.h"
#include "source/directives.h"
#include "source/header_directives.h"
#include "source/palm_latin_case.h"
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

constexpr std::string_view kCompass[] = {"north", "northeast", "east", "southeast",
                                         "south", "southwest", "west", "northwest"};

// ", column 3, row 4, east"
void AppendPlace(std::string& text, const CWordLocation& place) {
  text += "column ";
  AppendDecimal(text, static_cast<std::size_t>(place.m_column) + 1);
  text += ", row ";
  AppendDecimal(text, static_cast<std::size_t>(place.m_row) + 1);
  text += ", ";
  text += kCompass[static_cast<std::size_t>(place.m_direction)];
}

// The same in other case letters, by the handheld's case partners.
std::string InCase(std::string_view word, bool upper) {
  std::string cased(word);
  for (char& c : cased) {
    const auto byte = static_cast<std::uint8_t>(c);
    c = static_cast<char>(upper ? PalmLatinUpper(byte) : PalmLatinLower(byte));
  }
  return cased;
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
    if (!IsLineAsItLies({row, width})) break;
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
// it is a line Next would hand out as it lies (IsLineAsItLies). The lines
// taken are told to the source at once whenever anything is to read where
// it stands, as Source() is the only way to it: line numbers then always
// come out right, and a source read line by line (a pipe) and one taken in
// bulk say the same.
class CWordLines {
 public:
  explicit CWordLines(CLineSource& lines) : m_lines(lines) { Renew(); }

  // The next line of the run as `line`, when it is a plain one; false,
  // taking nothing, for any other line, which Next then reads.
  bool Take(std::string_view& line) {
    const char* const start = m_run.data() + m_taken;
    const std::size_t left = m_run.size() - m_taken;
    std::size_t length = m_lineFeeds.In({start, left});
    if (length == left) return false;
    const std::size_t taken = length + 1;
    if (length != 0 && start[length - 1] == '\r') --length;
    if (!IsLineAsItLies({start, length})) return false;
    line = {start, length};
    m_lastTaken = m_taken;
    m_taken += taken;
    ++m_count;
    return true;
  }
  // The next line from the source itself, as `line` for kLine.
  CLineStatus Next(std::string_view& line) {
    Settle();
    const CLineStatus status = m_lines.Next();
    if (status == CLineStatus::kLine) line = m_lines.Line();
    Renew();
    return status;
  }
  // The source, standing just behind the last line handed out.
  CLineSource& Source() {
    Settle();
    return m_lines;
  }
  // Has the source hand out the line just taken from the run itself, so
  // that its Line() is that line; gives it.
  std::string_view HandOutAgain() {
    m_taken = m_lastTaken;
    --m_count;
    Settle();
    m_lines.Next();
    Renew();
    return m_lines.Line();
  }

 private:
  void Settle() {
    if (m_count == 0) return;
    m_lines.TakePlainLines(m_taken, m_count);
    m_run = m_run.subspan(m_taken);
    m_taken = 0;
    m_count = 0;
  }
  void Renew() {
    m_run = m_lines.PlainRun();
    m_taken = 0;
    m_count = 0;
  }

  CLineSource& m_lines;
  const CByteSearch m_lineFeeds{'\n'};
  std::span<const char> m_run;
  std::size_t m_taken = 0;
  std::size_t m_lastTaken = 0;
  std::uint32_t m_count = 0;
};

// Tells `repeatSeen`, if anybody listens, of `word` listed again, where
// the source stands at its line.
void TellRepeat(CWordLines& words, const CPuzzleSectionReader::CRepeatSeen& repeatSeen,
                std::string_view word) {
  if (!repeatSeen) return;
  words.Source();
  repeatSeen(word);
}

}  // namespace

CPuzzleSection CPuzzleSectionReader::Read(std::optional<std::string_view> rest, std::uint32_t line,
                                          CLineSource& lines, const CEvents& events) {
  m_section = CPuzzleSection{};
  m_events = &events;
  m_hadError = false;
  m_line = line;
  m_name = {};
  m_named = false;
  const std::optional<std::string_view> quoted = rest ? QuotedArgument(*rest) : std::nullopt;
  if (!quoted) {
    if (Error(std::string(kBadPuzzleTitle))) PassOver(lines, CFlow::kPassOverFromNext);
    return std::move(m_section);
  }
  // Checked for its form only, as the file does not keep it, and kept for
  // a message as a name is, cut to its capacity: in storage of its own,
  // since the line it lies in may give way to the next.
  const std::size_t nameLength = std::min(quoted->size(), m_nameStorage.size());
  if (nameLength != 0) std::memcpy(m_nameStorage.data(), quoted->data(), nameLength);
  m_name = std::string_view(m_nameStorage.data(), nameLength);
  m_named = true;
  CPuzzle& puzzle = m_puzzle;
  puzzle.m_width = puzzle.m_height = 0;
  puzzle.m_grid.clear();
  puzzle.m_placements.clear();
  std::string_view marker;
  CFlow flow = ReadRows(lines, puzzle, marker);
  if (flow == CFlow::kOn && marker == kWordsMarker) flow = ReadWords(lines, puzzle);
  PassOver(lines, flow);
  if (m_hadError) return std::move(m_section);
  // An empty puzzle is valid in the format, but the game has nothing to
  // show or nothing to find.
  if (events.m_warningSeen && (puzzle.m_height == 0 || puzzle.m_placements.empty())) {
    events.m_warningSeen("Puzzle \"" + lines.Quoted(m_name) + "\" has no " +
                         (puzzle.m_height == 0 ? "rows" : "words") + ".");
  }
  m_section.m_puzzle = &puzzle;
  return std::move(m_section);
}

bool CPuzzleSectionReader::Error(std::string text) {
  m_hadError = true;
  if (!m_events->m_errorSeen) {
    m_section.m_fault = std::move(text);
    m_section.m_stopped = true;
    return false;
  }
  if (!m_events->m_errorSeen(std::move(text))) {
    m_section.m_stopped = true;
    return false;
  }
  return true;
}

bool CPuzzleSectionReader::LineFailed(CLineSource& lines) {
  m_hadError = true;
  // Without a callback the line source's fault stands as it is.
  if (!m_events->m_errorSeen) {
    m_section.m_stopped = true;
    return false;
  }
  return Error(std::string(lines.Fault()));
}

// " The puzzle "Farm" began at line 4.": the section a message is about,
// as the author finds it. A section whose name could not be read is told
// by its line alone.
std::string CPuzzleSectionReader::WhereThePuzzleBegan(CLineSource& lines) const {
  if (m_line == 0) return "";
  std::string text = " The puzzle";
  if (m_named) text += " \"" + lines.Quoted(m_name) + "\"";
  text += " began at line ";
  AppendDecimal(text, m_line);
  return text + ".";
}

void CPuzzleSectionReader::EndOfSource(CLineSource& lines) {
  Error(std::string(kNoPuzzleEnd) + WhereThePuzzleBegan(lines));
}

// A row or a word that is a directive shows the section to lack its end;
// one that is nearly a marker, a slip of it.
std::string CPuzzleSectionReader::MarkerHint(CLineSource& lines, std::string_view line) {
  if (line.empty() || line.front() != '#') return "";
  if (IsDirective(SplitDirective(line).m_word))
    return " Is #puzzle_end missing?" + WhereThePuzzleBegan(lines);
  const std::size_t end = line.find_last_not_of(" \t");
  if (const std::string_view cut = line.substr(0, end + 1);
      cut.size() < line.size() && (cut == kWordsMarker || cut == kEndMarker))
    return " The blank at its end makes it a word: " + std::string(cut) +
           " stands alone on its line.";
  if (const auto meant = MarkerMeant(line)) return " Did you mean " + std::string(*meant) + "?";
  return "";
}

// Passes over the rest of a section that an error broke: up to its
// "#puzzle_end", which is taken, or to a directive, which is left for the
// caller, as its "#puzzle_end" is missing then.
void CPuzzleSectionReader::PassOver(CLineSource& lines, CFlow flow) {
  if (flow == CFlow::kOn || flow == CFlow::kDone) return;
  if (flow == CFlow::kPassOverFromHere && IsDirective(SplitDirective(lines.Line()).m_word)) {
    m_section.m_lineLeft = true;
    return;
  }
  for (;;) {
    switch (lines.Next()) {
      case CLineStatus::kEnd:
        EndOfSource(lines);
        return;
      case CLineStatus::kFailed:
        if (!LineFailed(lines)) return;
        continue;
      case CLineStatus::kLine:
        break;
    }
    const std::string_view line = lines.Line();
    if (line == kEndMarker) return;
    if (IsDirective(SplitDirective(line).m_word)) {
      m_section.m_lineLeft = true;
      return;
    }
  }
}

CPuzzleSectionReader::CFlow CPuzzleSectionReader::ReadRows(CLineSource& lines, CPuzzle& puzzle,
                                                           std::string_view& marker) {
  std::size_t rows = 0;
  for (;;) {
    // A mapped source's rows need no more than a look at where each ends.
    TakePlainRows(lines, puzzle, rows);
    switch (lines.Next()) {
      case CLineStatus::kEnd:
        EndOfSource(lines);
        return CFlow::kDone;
      case CLineStatus::kFailed:
        return LineFailed(lines) ? CFlow::kPassOverFromNext : CFlow::kDone;
      case CLineStatus::kLine:
        break;
    }
    const std::string_view line = lines.Line();
    if (line == kWordsMarker || line == kEndMarker) {
      marker = line;
      break;
    }
    std::string fault;
    if (line.size() > kMaxGridSide) {
      fault = std::string(kRowTooLong) + " This row has " + std::to_string(line.size()) + ".";
    } else if (rows > 0 && line.size() != static_cast<std::size_t>(puzzle.m_width)) {
      fault = std::string(kRowLengthDiffers) + " This row has " + Letters(line.size()) +
              ", the first has " + std::to_string(puzzle.m_width) + ".";
    } else if (rows == kMaxGridSide) {
      fault = std::string(kTooManyRows);
    }
    if (!fault.empty())
      return Error(fault + MarkerHint(lines, line)) ? CFlow::kPassOverFromHere : CFlow::kDone;
    puzzle.m_width = static_cast<std::int32_t>(line.size());
    AppendBytes(puzzle.m_grid, line);
    ++rows;
  }
  puzzle.m_height = static_cast<std::int32_t>(rows);
  if (marker == kWordsMarker && rows == 0)
    return Error(std::string(kWordsWithoutGrid)) ? CFlow::kPassOverFromNext : CFlow::kDone;
  return CFlow::kOn;
}

CPuzzleSectionReader::CFlow CPuzzleSectionReader::ReadWords(CLineSource& source, CPuzzle& puzzle) {
  const CRepeatSeen& repeatSeen = m_events->m_repeatSeen;
  const CWarningSeen& warningSeen = m_events->m_warningSeen;
  m_listedWords.Clear();
  m_placementsSeen.Reset(puzzle.m_width, puzzle.m_height);
  m_nearby.Start(puzzle);
  // Rows of no letters make a grid without cells, where no word is found;
  // any other grid is indexed once for all its words.
  const bool hasCells = puzzle.m_width > 0;
  if (hasCells) {
    m_locator.Index(puzzle);
    // With enough words ahead, a large grid's index is cheaper built at
    // once than after scans have cost what it does.
    if (const std::size_t worth = m_locator.WordsWorthAnIndex();
        worth != 0 && source.HasLinesBefore(kEndMarker, worth))
      m_locator.IndexAtFirstSearch();
    m_locator.WordsLieIn(source.PlainRun());
  }
  bool costly = false;
  // From here on the source is read through `words` alone.
  CWordLines words(source);
  for (;;) {
    std::string_view word;
    const bool fromRun = words.Take(word);
    if (!fromRun) {
      switch (words.Next(word)) {
        case CLineStatus::kEnd:
          EndOfSource(words.Source());
          return CFlow::kDone;
        case CLineStatus::kFailed:
          // A word of its own: the next one stands without it.
          if (!LineFailed(words.Source())) return CFlow::kDone;
          continue;
        case CLineStatus::kLine:
          break;
      }
    }
    // Whatever follows reads the source where this line leaves it.
    if (word == kEndMarker) {
      words.Source();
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
      TellRepeat(words, repeatSeen, word);
      continue;
    }
    const std::size_t workBefore = m_locator.SearchWork();
    // A line never holds a zero byte: the line source refuses one.
    const auto location = hasCells ? m_locator.Locate(word, kNoZero) : std::nullopt;
    if (!location) {
      const bool directive = IsDirective(SplitDirective(word).m_word);
      // The caller is to read a directive as the current line: the line
      // source hands it out itself.
      if (directive && fromRun) word = words.HandOutAgain();
      CLineSource& lines = words.Source();
      std::string hint = MarkerHint(lines, word);
      if (hint.empty() && hasCells) hint = NotFoundHint(lines, puzzle, word);
      if (!Error("Word not found :" + lines.Quoted(word) +
                 ". It is not in the grid in any of the eight directions." + hint))
        return CFlow::kDone;
      // A directive where a word should be: the section lacks its end, and
      // the directive is read as one.
      if (directive) return CFlow::kPassOverFromHere;
      continue;
    }
    costly = m_locator.SearchWork() - workBefore > kCostlySearch;
    // A word that fits in the grid has at most 255 letters.
    const CPlacement placement{
        static_cast<std::uint8_t>(location->m_column), static_cast<std::uint8_t>(location->m_row),
        static_cast<std::uint8_t>(word.size()), static_cast<std::uint8_t>(location->m_direction)};
    if (byLetters || costly || m_locator.HasSortedStarts())
      m_listedWords.Insert(word, placement, puzzle);
    if (!m_placementsSeen.Insert(placement)) {
      TellRepeat(words, repeatSeen, word);
      continue;
    }
    if (puzzle.m_placements.size() == kMaxCount) {
      words.Source();
      return Error(std::string(kTooManyPuzzleWords)) ? CFlow::kPassOverFromNext : CFlow::kDone;
    }
    if (warningSeen) {
      if (const std::size_t places = m_locator.CountPlaces(word, *location, kNoZero); places > 1)
        warningSeen(DescribePlaces(words.Source(), word, places, *location));
    }
    puzzle.m_placements.push_back(placement);
  }
  return CFlow::kOn;
}

// What the grid reads near a word it does not hold: the word in other case
// letters, without the blanks at its ends, or with one letter changed.
std::string CPuzzleSectionReader::NotFoundHint(CLineSource& lines, const CPuzzle& puzzle,
                                               std::string_view word) {
  for (const bool upper : {true, false}) {
    const std::string cased = InCase(word, upper);
    if (cased != word && m_locator.Locate(cased, kNoZero))
      return " The grid holds it in other case letters: " + lines.Quoted(cased) + ".";
  }
  const std::size_t first = word.find_first_not_of(" \t");
  const std::size_t last = word.find_last_not_of(" \t");
  if (first != std::string_view::npos && (first > 0 || last + 1 < word.size()) &&
      m_locator.Locate(word.substr(first, last + 1 - first), kNoZero)) {
    const char* const where = first > 0 && last + 1 < word.size() ? "blanks at its ends"
                              : first > 0                         ? "blank at its start"
                                                                  : "blank at its end";
    return std::string(" Without the ") + where + " it is.";
  }
  if (const auto place = m_nearby.PlaceButOneLetter(word)) {
    std::string read;
    int column = place->m_column;
    int row = place->m_row;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (i > 0) puzzle.Step(column, row, place->m_direction);
      read.push_back(static_cast<char>(puzzle.CellAt(column, row)));
    }
    std::string hint = " The grid reads " + lines.Quoted(read) + " at ";
    AppendPlace(hint, *place);
    return hint + ", one letter apart.";
  }
  return "";
}

// Where the game will look for a word the author may have drawn elsewhere,
// and the other places, whose cells tell what to change. Kept out of the
// reading loop, which it would crowd.
[[gnu::noinline]] std::string CPuzzleSectionReader::DescribePlaces(CLineSource& lines,
                                                                   std::string_view word,
                                                                   std::size_t places,
                                                                   const CWordLocation& first) {
  constexpr std::size_t kOthersShown = 3;
  std::string text;
  text.reserve(2 * word.size() + 192);
  text += lines.Quoted(word);
  text += " can be read in ";
  AppendDecimal(text, places);
  text += " places; the game is given the first: ";
  AppendPlace(text, first);
  const std::size_t shown = std::min(kOthersShown, places - 1);
  // The index of a large grid knows the places at once; else the grid is
  // scanned, within what its messages may spend.
  std::vector<CWordLocation>& others = m_otherPlaces;
  if (!m_locator.PlacesAfter(word, first, shown, others))
    others = m_nearby.OtherPlaces(word, first, shown);
  // None when the scans of this grid have spent what they may.
  if (!others.empty()) {
    text += places == 2 ? ". The other: " : ". The others: ";
    for (std::size_t i = 0; i < others.size(); ++i) {
      if (i > 0) text += "; ";
      AppendPlace(text, others[i]);
    }
    if (const std::size_t more = places - 1 - others.size(); more > 0) {
      text += "; and ";
      AppendDecimal(text, more);
      text += " more";
    }
  }
  text += '.';
  return text;
}
