/*
 * Turns a generated source into something a test can judge, and builds the inputs for generating
 * one. The main check converts the source, decodes the resulting database and compares it with the
 * expected puzzles, spelling each placement cell by cell and searching the grid again for repeats
 * and forbidden words. A second group works on the source text alone: it splits it into lines,
 * finds the "#puzzle" lines and either drops or collects the rows behind them. Both of these rely
 * on the same test for where made rows end, so they agree on what was put in.
 */
#include "generate/generate_support.h"

#include <gtest/gtest.h>

#include "inspect/database_decoder.h"
#include "source/palm_latin.h"
#include "source/text_rules.h"
#include "support/conversion.h"
#include "support/reference_search.h"
#include "support/scratch_dir.h"

namespace {

// Each line keeps its newline, so joining the lines gives the text back unchanged.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    // A last line without a newline ends at the final byte. For "a\nb" the second line begins at 2
    // and ends at 2, which gives "b" and then stops the loop.
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(begin, end + 1 - begin));
    begin = end + 1;
  }
  return lines;
}

// The blank after the word keeps "#puzzle_words" and "#puzzle_end" from matching.
bool IsPuzzleLine(const std::string& line) { return line.find("#puzzle ") != std::string::npos; }

// Where the rows put in behind a "#puzzle" line end: a made row is never
// blank, a comment or a marker.
bool EndsMadeRows(const std::string& line) {
  return line.starts_with("#puzzle_words") || line.starts_with("#puzzle_end") ||
         IsBlankOrComment(line);
}

CPuzzle GridOf(const CDecodedPuzzle& decoded) {
  CPuzzle grid;
  grid.m_width = decoded.m_width;
  grid.m_height = decoded.m_height;
  AppendBytes(grid.m_grid, decoded.m_grid);
  return grid;
}

std::string Spelled(const CDecodedPuzzle& decoded, const CDecodedPlacement& at) {
  const CPuzzle grid = GridOf(decoded);
  std::string word;
  int column = at.m_column;
  int row = at.m_row;
  for (std::size_t i = 0; i < at.m_length; ++i) {
    // The step comes before each letter but the first, so a word may end right at the edge.
    // Leaving the grid adds "<off>", which makes the comparison with the expected word fail.
    if (i > 0 && !grid.Step(column, row, at.m_direction)) return word + "<off>";
    word.push_back(static_cast<char>(grid.CellAt(column, row)));
  }
  return word;
}

}  // namespace

std::vector<CDecodedPuzzle> ExpectSoundSource(const CScratchDir& dir, const std::string& source,
                                              const std::vector<CExpectedPuzzle>& puzzles,
                                              const std::vector<std::string>& forbidden,
                                              const std::string& label) {
  const CConversion run = Convert(dir, source, "-s");
  EXPECT_EQ(0, run.m_status) << label << "\n" << source;
  CDecodedDatabase database;
  CDecodeError error;
  if (run.m_status != 0 || !DecodeDatabase(dir.Read("Made.pdb"), database, error)) {
    ADD_FAILURE() << label << ": " << DescribeDecodeError(error);
    return {};
  }
  const auto& decoded = database.m_catalogue.m_puzzles;
  EXPECT_EQ(puzzles.size(), decoded.size()) << label;
  // EXPECT_EQ doesn't stop the function, so this return keeps the loop from indexing past the
  // shorter list. The count of words is guarded likewise below.
  if (puzzles.size() != decoded.size()) return decoded;
  for (std::size_t p = 0; p < puzzles.size(); ++p) {
    const CPuzzle grid = GridOf(decoded[p]);
    const auto& words = puzzles[p].m_words;
    EXPECT_EQ(words.size(), decoded[p].m_placements.size()) << label << " puzzle " << p;
    if (words.size() != decoded[p].m_placements.size()) continue;
    for (std::size_t w = 0; w < words.size(); ++w) {
      EXPECT_EQ(words[w], Spelled(decoded[p], decoded[p].m_placements[w]))
          << label << " puzzle " << p;
      // With a bound of 2, a second place is enough to tell a repeated word from a unique one.
      EXPECT_EQ(1u, ScanForPlaces(grid, words[w], 2))
          << label << " puzzle " << p << ": " << words[w] << "\n"
          << source;
    }
    if (puzzles[p].m_drawn) continue;
    for (const std::string& banned : forbidden)
      EXPECT_EQ(0u, ScanForPlaces(grid, banned, 1))
          << label << " puzzle " << p << ": forbidden " << banned << "\n"
          << source;
  }
  return decoded;
}

std::string WithoutMadeLines(const std::string& source, std::size_t firstMade) {
  const std::vector<std::string> lines = Lines(source);
  std::string kept;
  std::size_t puzzles = 0;
  // Starting at 1 leaves out the seed comment.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    kept += lines[i];
    // The count goes up only on "#puzzle" lines. With firstMade 1, the first gives 0 < 1 and keeps
    // its rows; the second gives 1 < 1, which is false, and its rows are skipped.
    if (!IsPuzzleLine(lines[i]) || puzzles++ < firstMade) continue;
    while (i + 1 < lines.size() && !EndsMadeRows(lines[i + 1])) ++i;
  }
  return kept;
}

std::vector<std::string> MadeRows(const std::string& source, std::size_t index) {
  const std::vector<std::string> lines = Lines(source);
  std::vector<std::string> rows;
  std::size_t seen = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsPuzzleLine(lines[i]) || seen++ != index) continue;
    for (std::size_t r = i + 1; r < lines.size() && !EndsMadeRows(lines[r]); ++r) {
      std::string row = lines[r];
      while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
      rows.push_back(row);
    }
  }
  return rows;
}

std::string Generated(const std::string& draft, const CGenerateSettings& settings) {
  std::string source;
  const CGenerated generated = GenerateSource(draft, settings, source);
  // The message is evaluated only when the check fails, so m_fault is dereferenced only when there
  // is one.
  EXPECT_FALSE(generated.m_fault) << generated.m_fault->m_text << "\n" << draft;
  return source;
}

CForbiddenWords Forbidding(const std::vector<std::string>& words, CLetterCase letterCase) {
  // In UTF-8 behind its mark, as Palm Latin bytes may happen to read as
  // UTF-8.
  std::string file = "\xEF\xBB\xBF";
  for (const std::string& word : words) file += PalmLatinToUtf8(word) + "\n";
  CForbiddenWords forbidden;
  const auto fault = CForbiddenWords::Read(file, letterCase, forbidden);
  EXPECT_FALSE(fault) << fault->m_text;
  return forbidden;
}
