/*
 * Reads the puzzles' names and rows out of a source and checks that the source belongs to a
 * database. ReadPuzzles walks the lines once and reports to two callbacks, a name always before
 * its rows. ReadSourcePuzzles collects everything, while ReadPuzzleNames keeps the names only and
 * compares each row as it passes. LooksLikeASource stands apart and judges a run of bytes by its
 * first significant line.
 */
#include "inspect/puzzle_names.h"

#include "platform/terminal_text.h"
#include "source/encoding_detector.h"
#include "source/palm_latin.h"
#include "source/source_lines.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kGiveTheSource = " Give --names the source the database was made from.";

// The first word of the line, up to a space; a line of spaces only gives an empty one, as the
// start is held to the line's size.
std::string_view Directive(std::string_view line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  return line.substr(start, line.find(' ', start) - start);
}

std::string QuotedName(std::string_view afterDirective) {
  std::string name;
  ParseQuotedArgument(afterDirective, name, kPuzzleNameCapacity);
  return name;
}

std::string Counted(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " puzzle" : " puzzles");
}

std::string OtherCount(const std::string& shown, std::size_t inSource, std::size_t inDatabase) {
  return shown + " holds " + Counted(inSource) + " and the database " + Counted(inDatabase) + "." +
         std::string(kGiveTheSource);
}

std::string OtherRow(const std::string& shown, std::size_t puzzle, std::size_t row) {
  return "Puzzle " + std::to_string(puzzle + 1) + " of " + shown +
         " is not the database's: its row " + std::to_string(row) + " differs." +
         std::string(kGiveTheSource);
}

// Reads the puzzles of `source` as ReadSourcePuzzles says, telling
// `onPuzzle` of each "#puzzle" line's name and `onRow` of each row.
template <typename COnPuzzle, typename COnRow>
void ReadPuzzles(CByteStream& source, const COnPuzzle& onPuzzle, const COnRow& onRow) {
  CSourceLines lines(source);
  enum class CIn { kNothing, kRows, kWords } in = CIn::kNothing;
  // The end of the source and a refused line leave the loop alike, and what was reported before
  // stands.
  while (lines.Next() == CLineStatus::kLine) {
    const std::string_view line = lines.Line();
    // Inside a section only the exact markers count, so a row that reads "#words" is still a row.
    if (in != CIn::kNothing) {
      if (line == kPuzzleEndMarker) {
        in = CIn::kNothing;
      } else if (in == CIn::kRows && line == kPuzzleWordsMarker) {
        in = CIn::kWords;
      } else if (in == CIn::kRows) {
        onRow(line);
      }
    } else if (Directive(line) == "#words") {
      break;
    } else if (Directive(line) == "#puzzle") {
      // 7 is the length of "#puzzle", and one more steps over the space behind it. A bare
      // "#puzzle" has nothing there, so the start is held to the line's size; substr throws beyond
      // it.
      const std::size_t behind = line.find("#puzzle") + 7;
      onPuzzle(PalmLatinToUtf8(QuotedName(line.substr(std::min(behind + 1, line.size())))));
      in = CIn::kRows;
    }
  }
}

}  // namespace

bool LooksLikeASource(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMarkText)) bytes.remove_prefix(kByteOrderMarkText.size());
  while (!bytes.empty()) {
    // The last line may lack its newline or be cut short; what there is of it is judged as a whole
    // line.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = CutTrailingControl(bytes.substr(0, end));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (IsBlankOrComment(line)) continue;
    const std::string_view directive = Directive(line);
    return directive == "#title" || directive == "#Info" || directive == "#puzzle" ||
           directive == "#words";
  }
  return false;
}

std::vector<CSourcePuzzle> ReadSourcePuzzles(CByteStream& source) {
  std::vector<CSourcePuzzle> puzzles;
  // The back() in the row callback is sound because a row is reported only after its puzzle's
  // name.
  ReadPuzzles(
      source,
      [&](std::string name) {
        puzzles.push_back({std::move(name), {}});
      },
      [&](std::string_view row) { puzzles.back().m_rows.emplace_back(row); });
  return puzzles;
}

CResult<std::vector<std::string>> ReadPuzzleNames(CByteStream& source,
                                                  const CDatabaseView& database,
                                                  const std::string& path) {
  const auto& grids = database.m_catalogue.m_puzzles;
  std::vector<std::string> names;
  // The source's rows are held against the grids as they come: the first
  // puzzle whose rows are not its grid's, and that row, from 1.
  std::size_t rows = 0;
  // Row 0 means no difference so far; once a row is set, later differences leave it alone.
  std::size_t otherPuzzle = 0;
  std::size_t otherRow = 0;
  // Finds a puzzle that ends too early, which the row callback cannot see: 8 rows for a grid of 10
  // make row 9 the one that differs. It looks at the last name, so it must run before the next is
  // added, and once more after the reading.
  const auto endPuzzle = [&] {
    const std::size_t p = names.size() - 1;
    if (otherRow == 0 && p < grids.size() && rows < grids[p].m_height) {
      otherPuzzle = p;
      otherRow = rows + 1;
    }
  };
  ReadPuzzles(
      source,
      [&](std::string name) {
        if (!names.empty()) endPuzzle();
        names.push_back(std::move(name));
        rows = 0;
      },
      [&](std::string_view row) {
        const std::size_t p = names.size() - 1;
        // Puzzles beyond the database's are not compared; the count below reports them.
        if (otherRow == 0 && p < grids.size()) {
          const CPuzzleView& grid = grids[p];
          // The grid is one text, row after row: at width 12, the row with index 3 starts at 36.
          // The height is tested first so that substr is never asked to start past the last row. A
          // row of another length differs too.
          if (rows >= grid.m_height ||
              row != grid.m_grid.substr(rows * grid.m_width, grid.m_width)) {
            otherPuzzle = p;
            otherRow = rows + 1;
          }
        }
        ++rows;
      });
  if (!names.empty()) endPuzzle();
  const std::string shown = "\"" + ShowOutsideText(path) + "\"";
  // The count goes first, so a source with too many or too few puzzles is reported as such even if
  // a row differs as well.
  if (names.size() != grids.size()) return CFault{OtherCount(shown, names.size(), grids.size())};
  if (otherRow != 0) return CFault{OtherRow(shown, otherPuzzle, otherRow)};
  return names;
}
