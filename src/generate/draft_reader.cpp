/*
 * Walks a draft line by line, checks each directive, and hands out one by one the puzzles that
 * still need grid rows. Next loops over Directive, which passes the line to the reading of a
 * title, an info text, a puzzle section or the word list. A puzzle is returned only when
 * "#puzzle_words" directly follows its "#puzzle" line; one with rows is read for its faults and
 * warnings and passed over. All methods share the current line of m_lines, so whatever is needed
 * from a line must be taken before the next one is read.
 */
#include "generate/draft_reader.h"

#include <algorithm>

#include "generate/draft_text.h"
#include "platform/console.h"
#include "source/directives.h"
#include "source/header_directives.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kWordsMarker = "#puzzle_words";
constexpr std::string_view kEndMarker = "#puzzle_end";
constexpr std::string_view kNoPuzzleEnd =
    "End of file found while looking for \"#puzzle_end\" directive!";
constexpr std::string_view kTooManyPuzzleWords = "Too many puzzle words!";
// Placements are counted in 16 bits; a draft puzzle's listings are
// refused beyond, repeats and all, which no grid can hold anyway.
constexpr std::size_t kMostListedWords = 65535;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The members build on one another: m_lines reads m_stream, and m_pushedBack wraps m_lines. They
// are initialised in the order the class declares them, so that order must stay. The bytes are
// only viewed.
CDraftReader::CDraftReader(std::string_view bytes, CLetterCase letterCase)
    : m_bytes(bytes),
      m_case(letterCase),
      m_stream(BytesOf(bytes)),
      m_lines(m_stream),
      m_pushedBack(m_lines),
      m_sections(std::make_unique<CPuzzleSectionReader>()) {}

// The fault gets the number of the line read last. A fault that belongs to an earlier line has to
// set m_fault itself, as Puzzle does for a bad shape.
CDraftReader::CStatus CDraftReader::Fail(std::string text) {
  m_fault = {m_lines.LineNumber(), std::move(text)};
  return CStatus::kFailed;
}

// `puzzle` is meaningful only when kPuzzle is returned, since a section with rows also overwrites
// it on the way.
CDraftReader::CStatus CDraftReader::Next(CDraftPuzzle& puzzle) {
  for (;;) {
    switch (m_lines.Next()) {
      case CLineStatus::kFailed:
        return FailLine();
      case CLineStatus::kEnd:
        return CStatus::kEnd;
      case CLineStatus::kLine:
        // Here kEnd from Directive means "go on", not the end of the draft. After the word list it
        // comes back with the lines used up, and the loop relies on m_lines.Next() giving kEnd
        // once more.
        if (const CStatus status = Directive(puzzle); status != CStatus::kEnd) return status;
        break;
    }
  }
}

// kEnd when the directive is read and the next is to come.
CDraftReader::CStatus CDraftReader::Directive(CDraftPuzzle& puzzle) {
  const std::string_view line = m_lines.Line();
  const CDirectiveSplit split = SplitDirective(line);
  const std::optional<std::string_view> rest = RestOfDirective(line, split);
  if (split.m_word == kTitleDirective) {
    // The title is read only for its fault; its text is dropped, as is that of the info below.
    const CResult<std::string> title = ReadTitle(rest);
    return title ? CStatus::kEnd : Fail(title.Fault());
  }
  if (split.m_word == kInfoDirective) {
    const CResult<std::string> info = ReadInfo(rest);
    return info ? CStatus::kEnd : Fail(info.Fault());
  }
  if (split.m_word == kPuzzleDirective) return Puzzle(rest, puzzle);
  if (split.m_word == kWordsDirective) return WordList();
  return Fail(UnknownDirective(m_lines.Quoted(split.m_word)));
}

CDraftReader::CStatus CDraftReader::Puzzle(std::optional<std::string_view> rest,
                                           CDraftPuzzle& puzzle) {
  // Puzzles with rows count too, and the count goes up before the test: puzzle number kMaxPuzzles
  // still passes, the one after it fails.
  if (++m_puzzles > kMaxPuzzles) return Fail(std::string(kTooManyPuzzles));
  const auto name = rest ? QuotedArgument(*rest) : std::nullopt;
  // Without a name the section is refused before its lines are read.
  if (!name) return DrawnPuzzle(rest, m_lines.LineNumber());
  puzzle = CDraftPuzzle{};
  puzzle.m_line = m_lines.LineNumber();
  // Must be asked before the next line is read, while the "#puzzle" line is still the current one.
  // A line with no offset behind it ends the draft.
  puzzle.m_rowsAt = m_lines.OffsetBehindLine().value_or(m_bytes.size());
  puzzle.m_lineEnd = LineEndBehind(puzzle.m_rowsAt);
  // The line gives way to the next one, which tells what the section is.
  const std::string restOfLine(*rest);
  // What follows the name: its length plus 2 for the two quotes is cut off, so `"Ab" x` loses 4
  // characters and leaves ` x`. Both copies are needed because `rest` views a line that the next
  // read replaces.
  const std::string afterName(TrimLeft(*rest).substr(name->size() + 2));
  switch (m_lines.Next()) {
    case CLineStatus::kFailed:
      return FailLine();
    case CLineStatus::kEnd:
      return Fail(std::string(kNoPuzzleEnd));
    case CLineStatus::kLine:
      break;
  }
  if (m_lines.Line() != kWordsMarker) {
    // The line just read belongs to the section, so it is put back for the section reader, which
    // reads through m_pushedBack and would otherwise miss it.
    m_pushedBack.PushBack();
    return DrawnPuzzle(std::string_view(restOfLine), puzzle.m_line);
  }
  std::string error;
  const bool utf8 = IsUtf8();
  const auto shown = [utf8](std::string_view word) { return ShownDraftText(word, utf8); };
  if (!ParsePuzzleShape(afterName, puzzle.m_shape, error, shown)) {
    // Set directly rather than through Fail, because the current line is already "#puzzle_words"
    // while the fault lies in the "#puzzle" line.
    m_fault = {puzzle.m_line, error};
    return CStatus::kFailed;
  }
  return Words(puzzle);
}

// A puzzle whose rows are there, read as the converter reads it.
CDraftReader::CStatus CDraftReader::DrawnPuzzle(std::optional<std::string_view> rest,
                                                std::uint32_t line) {
  CPuzzleSectionReader::CEvents events;
  events.m_repeatSeen = [this](std::string_view word) {
    Warn(std::string(kCaptionRepeat) + ": " + m_lines.Quoted(word));
  };
  events.m_warningSeen = [this](std::string text) { Warn(std::move(text)); };
  const CPuzzleSection section = m_sections->Read(rest, line, m_pushedBack, events);
  if (section.m_puzzle) return CStatus::kEnd;
  // An empty fault text means that a line itself could not be taken, and then m_lines holds the
  // reason.
  return section.m_fault.empty() ? FailLine() : Fail(section.m_fault);
}

CDraftReader::CStatus CDraftReader::Words(CDraftPuzzle& puzzle) {
  for (;;) {
    switch (m_lines.Next()) {
      case CLineStatus::kFailed:
        return FailLine();
      case CLineStatus::kEnd:
        return Fail(std::string(kNoPuzzleEnd));
      case CLineStatus::kLine:
        break;
    }
    const std::string_view line = m_lines.Line();
    if (line == kEndMarker) {
      PassOverRepeats(puzzle);
      return CStatus::kPuzzle;
    }
    // The case is applied before words are compared, so listings that differ only in case can
    // become repeats. The end marker above is matched on the line as it stands.
    std::string text = InCase(line, m_case);
    // In the source made, such a line would end the puzzle's words.
    if (text == kEndMarker)
      return Fail("The word \"" + m_lines.Quoted(line) + "\"" +
                  " becomes the line #puzzle_end in this case, which ends a puzzle's words: "
                  "give --case keep or another word.");
    // Done while the word's line is still current, since Rewritten finds its bytes from there.
    // Repeats get their edit too and keep it, as their lines stay in the draft.
    if (auto rewrite = Rewritten(text)) puzzle.m_rewrites.push_back(std::move(*rewrite));
    // Repeats count here too: no grid holds so many words anyway.
    if (puzzle.m_words.size() == kMostListedWords) return Fail(std::string(kTooManyPuzzleWords));
    puzzle.m_words.push_back(std::move(text));
    puzzle.m_lines.push_back(m_lines.LineNumber());
  }
}

// Sorted, a word listed again follows its first listing.
void CDraftReader::PassOverRepeats(CDraftPuzzle& puzzle) {
  // Sorts indices instead of the words, so that the draft order survives. With CAT, DOG, CAT the
  // order is 0, 2, 1; index 2 follows an equal word and is marked, and 0 and 1 are kept.
  std::vector<std::string>& words = puzzle.m_words;
  std::vector<std::uint32_t> order(words.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int compared = words[a].compare(words[b]);
    // Equal words go by index; without this a later listing could come first and the earlier one
    // be dropped.
    return compared < 0 || (compared == 0 && a < b);
  });
  std::vector<bool> repeated(words.size(), false);
  bool any = false;
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (words[order[i]] != words[order[i - 1]]) continue;
    repeated[order[i]] = true;
    any = true;
  }
  if (!any) return;
  std::size_t kept = 0;
  // Runs in draft order, so the warnings come out in that order, and closes the gaps in place.
  // Words and line numbers move together, as they are matched by index.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (repeated[i]) {
      m_warnings.push_back(
          {puzzle.m_lines[i], std::string(kCaptionRepeat) + ": " + m_lines.Quoted(words[i])});
      continue;
    }
    // Spares a word from being moved onto itself while nothing has been dropped yet.
    if (kept != i) {
      words[kept] = std::move(words[i]);
      puzzle.m_lines[kept] = puzzle.m_lines[i];
    }
    ++kept;
  }
  words.resize(kept);
  puzzle.m_lines.resize(kept);
}

// Reads to the end of the draft without looking for directives, so a line such as "#puzzle" is
// treated as a word here. The words are collected only to find the faults that adding them brings
// up.
CDraftReader::CStatus CDraftReader::WordList() {
  const CWordRules rules;
  for (;;) {
    switch (m_lines.Next()) {
      case CLineStatus::kFailed:
        return FailLine();
      case CLineStatus::kEnd:
        return CStatus::kEnd;
      case CLineStatus::kLine:
        break;
    }
    if (const std::string_view fault =
            m_wordList.Add(m_lines.Line(), rules, m_lines.LineStaysPut());
        !fault.empty())
      return Fail(std::string(fault));
  }
}

std::optional<CDraftEdit> CDraftReader::Rewritten(std::string_view text) const {
  // A line that already has the right case needs no edit.
  if (text == m_lines.Line()) return std::nullopt;
  const std::size_t behind = m_lines.OffsetBehindLine().value_or(m_bytes.size());
  // Steps back over the line end and trailing control bytes, then to the start of the line. In
  // "ab\ncat\r\n" the offset behind "cat" is 8, `end` becomes 6 and `begin` 3, so the edit
  // replaces just "cat" and the line end stays.
  std::size_t end = behind;
  while (end > 0 && IsControlByte(m_bytes[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && m_bytes[begin - 1] != '\n') --begin;
  // On the first line the byte order mark stays outside the edit, or it would be overwritten.
  if (begin == 0 && m_bytes.starts_with(kByteOrderMarkText)) begin = kByteOrderMarkText.size();
  return CDraftEdit{begin, end, IsUtf8() ? PalmLatinToUtf8(text) : std::string(text)};
}

std::string CDraftReader::LineEndBehind(std::size_t offset) const {
  // `offset` lies just behind a line, so the two bytes before it tell its line end. A line without
  // one counts as ending in LF.
  if (offset >= 2 && m_bytes.substr(offset - 2, 2) == "\r\n") return "\r\n";
  return "\n";
}
