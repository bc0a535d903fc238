/*
 * Reads words out of puzzle grids and turns a view into a database that owns its data. A placement
 * becomes a CSpelling, a start, stride and length over the grid, and Spelt collects its letters
 * into a string.
 */
#include "inspect/database_view.h"

CSpelling SpellingOf(const CPuzzleView& puzzle, const CDecodedPlacement& placement) {
  // The mask keeps the index below 8; nothing here checks that the placement fits its grid, so the
  // caller must.
  const CCompassStep step = kCompassSteps[placement.m_direction & 7];
  const std::size_t first =
      static_cast<std::size_t>(placement.m_row) * puzzle.m_width + placement.m_column;
  // In a grid 10 wide, row 2, column 3 is cell 23. One row down and one column right is a stride
  // of 11: 23, 34, 45. Strides are signed for backward steps.
  return {puzzle.m_grid.data() + first,
          static_cast<std::ptrdiff_t>(step.m_row) * puzzle.m_width + step.m_column,
          placement.m_length};
}

std::string Spelt(const CSpelling& spelling) {
  std::string word(spelling.m_length, '\0');
  for (std::size_t i = 0; i < spelling.m_length; ++i) word[i] = spelling[i];
  return word;
}

std::string SpellPlacement(const CPuzzleView& puzzle, const CDecodedPlacement& placement) {
  return Spelt(SpellingOf(puzzle, placement));
}

CDecodedDatabase CopyOf(const CDatabaseView& view) {
  CDecodedDatabase database;
  database.m_fileSize = view.m_fileSize;
  database.m_header = view.m_header;
  database.m_records = view.m_records;
  CDecodedCatalogue& catalogue = database.m_catalogue;
  catalogue.m_info = view.m_catalogue.m_info;
  // Copied as announced: after a failed decoding it can exceed the number of puzzles.
  catalogue.m_puzzleCount = view.m_catalogue.m_puzzleCount;
  catalogue.m_wordCount = view.m_catalogue.m_wordCount;
  for (const CPuzzleView& puzzle : view.m_catalogue.m_puzzles) {
    CDecodedPuzzle copy;
    copy.m_offset = puzzle.m_offset;
    copy.m_width = puzzle.m_width;
    copy.m_height = puzzle.m_height;
    copy.m_grid = puzzle.m_grid;
    copy.m_placements.assign(puzzle.m_placements.begin(), puzzle.m_placements.end());
    catalogue.m_puzzles.push_back(std::move(copy));
  }
  for (const CBucketView& bucket : view.m_buckets) {
    CDecodedBucket copy;
    copy.m_wordLength = bucket.m_wordLength;
    for (const CEntryView& entry : bucket.m_entries)
      copy.m_entries.push_back(
          {entry.m_offset, std::string(entry.m_word), std::string(entry.m_text)});
    database.m_buckets.push_back(std::move(copy));
  }
  return database;
}
