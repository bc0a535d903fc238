// The puzzle section: "#puzzle" with a quoted name, the grid rows, an
// optional "#puzzle_words" with one word a line, and "#puzzle_end". The
// markers count only as whole lines, case-sensitively; no directive is
// recognised inside a section.
#include <limits>

#include "app/converter.h"
#include "puzzle/word_set.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kWordsMarker = "#puzzle_words";
constexpr std::string_view kEndMarker = "#puzzle_end";

constexpr std::string_view kBadPuzzleTitle =
    "Error in puzzle title!\nFormat: #puzzle \"puzzle_name\"";
constexpr std::string_view kRowLengthDiffers =
    "Puzzle row length differs from the first row!";
constexpr std::string_view kRowTooLong =
    "Puzzle row is longer than 255 characters!";
constexpr std::string_view kTooManyRows = "Puzzle has more than 255 rows!";
constexpr std::string_view kWordsWithoutGrid =
    "No puzzle words allowed when no puzzle is defined!";
constexpr std::string_view kNoPuzzleEnd =
    "End of file found while looking for \"#puzzle_end\" directive!";
constexpr std::string_view kTooManyPuzzleWords = "Too many puzzle words!";
constexpr std::string_view kTooManyPuzzles = "Too many puzzles!";

// Width, height, column and row are single bytes in the puzzle block, and
// the placement and puzzle counts 16 bits.
constexpr std::size_t kMaxGridSide = 255;
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

}  // namespace

bool CConverter::ParsePuzzle() {
  auto puzzle = std::make_unique<CPuzzle>();
  puzzle->LendIndex(std::move(m_locatorScratch));
  std::string name;  // checked for its form only; the file does not keep it
  const auto rest = RestOfLine();
  if (!rest || !ParseQuotedArgument(*rest, name, kPuzzleNameCapacity))
    return Fail(kBadPuzzleTitle);

  // Rows and placements gather in storage that serves every puzzle and
  // reach the puzzle at their final size, one allocation each.
  m_gridScratch.clear();
  m_placementScratch.clear();
  std::size_t rows = 0;
  std::string_view line;
  for (;;) {
    const CLineStatus status = ReadSignificantLine();
    if (status == CLineStatus::kFailed) return false;
    if (status == CLineStatus::kEnd) return Fail(kNoPuzzleEnd);
    line = Line();
    if (line == kWordsMarker || line == kEndMarker) break;
    if (line.size() > kMaxGridSide) return Fail(kRowTooLong);
    if (rows > 0 && line.size() != static_cast<std::size_t>(puzzle->m_width))
      return Fail(kRowLengthDiffers);
    if (rows == kMaxGridSide) return Fail(kTooManyRows);
    puzzle->m_width = static_cast<std::int32_t>(line.size());
    AppendBytes(m_gridScratch, line);
    ++rows;
  }
  puzzle->m_height = static_cast<std::int32_t>(rows);
  puzzle->m_grid.assign(m_gridScratch.begin(), m_gridScratch.end());

  if (line == kWordsMarker) {
    if (rows == 0) return Fail(kWordsWithoutGrid);
    CWordSet& listed = m_listedScratch;
    listed.Clear();
    for (;;) {
      const CLineStatus status = ReadSignificantLine();
      if (status == CLineStatus::kFailed) return false;
      if (status == CLineStatus::kEnd) return Fail(kNoPuzzleEnd);
      const std::string_view word = Line();
      if (word == kEndMarker) break;
      if (!listed.Insert(word)) {
        if (!m_options.m_silent) m_console.Show(kCaptionRepeat, Quoted(word));
        continue;
      }
      const auto location = puzzle->LocateWord(word);
      if (!location)
        return Fail("Word not found :" + Quoted(word) + ".");
      // A word that fits in the grid has at most 255 letters.
      const CPlacement placement{static_cast<std::uint8_t>(location->m_column),
                                 static_cast<std::uint8_t>(location->m_row),
                                 static_cast<std::uint8_t>(word.size()),
                                 static_cast<std::uint8_t>(location->m_direction)};
      if (m_placementScratch.size() == kMaxCount)
        return Fail(kTooManyPuzzleWords);
      m_placementScratch.push_back(placement);
    }
    puzzle->m_placements.assign(m_placementScratch.begin(),
                                m_placementScratch.end());
  }

  if (m_puzzles.size() == kMaxCount) return Fail(kTooManyPuzzles);
  m_sizes.Grow(0, puzzle->BlockSize());
  if (!m_sizes.FitsTheFormat()) return Fail(kDatabaseTooLarge);
  m_locatorScratch = puzzle->TakeIndex();
  m_puzzles.push_back(std::move(puzzle));
  return true;
}
