/*
 * Prints a decoded database as text for a reader: the container with its table of records, the
 * catalogue, each puzzle with its grid and word list, then the buckets. WriteTextReport calls one
 * function for each part, in that order, and all of them append to the same CTextOutput, so a long
 * report leaves in pieces. FormatTextReport runs the same code into a string. Texts from the
 * database are turned from Palm bytes into UTF-8 on their way out.
 */
#include "inspect/text_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "inspect/palm_date.h"
#include "inspect/palm_text.h"
#include "inspect/text_output.h"

namespace {

// Terminal escape sequences: bold yellow, and back to the terminal's defaults. They are written
// only when `colour` is set.
constexpr std::string_view kHighlight = "\x1b[1;33m";
constexpr std::string_view kPlain = "\x1b[0m";

std::string Number(std::size_t value) { return std::to_string(value); }

// Only a count of 1 takes `one`; 0 gives "0 words".
std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return Number(count) + " " + std::string(count == 1 ? one : many);
}

std::string Shown(std::string_view text) { return "\"" + PalmTextToUtf8(text) + "\""; }

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// A text wider than its column is kept whole and pushes the rest of the line to the right. The
// width counts bytes, which fits the ASCII numbers passed here.
std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void WriteContainer(CTextOutput& out, const CDatabaseView& database, std::string_view fileName) {
  const CDecodedHeader& header = database.m_header;
  // The file name goes out as it was given, while the database's own texts pass through Shown.
  out += "Database " + Shown(header.m_name) + " (" + std::string(fileName) + ", " +
         Plural(database.m_fileSize, "byte", "bytes") + ")\n";
  out += "  type " + Shown(header.m_type) + ", creator " + Shown(header.m_creator) + "\n";
  out += "  attributes " + Hex(header.m_attributes, 4) + ", version " + Number(header.m_version) +
         ", modification number " + Number(header.m_modificationNumber) + "\n";
  out += "  created    " + FormatPalmDate(header.m_creationDate) + "\n";
  out += "  modified   " + FormatPalmDate(header.m_modificationDate) + "\n";
  out += "  backed up  " + FormatPalmDate(header.m_backupDate) + "\n";
  out += "  " + Plural(database.m_records.size(), "record", "records") + ":\n";
  // Behind four blanks the columns are 6, 10, 10, 12 and 11 wide, the widths given to RightAligned
  // below; change both together.
  out += "    record    offset      size  attributes  unique ID\n";
  for (std::size_t i = 0; i < database.m_records.size(); ++i) {
    const CDecodedRecord& record = database.m_records[i];
    out += "    " + RightAligned(Number(i), 6) + RightAligned(Number(record.m_offset), 10) +
           RightAligned(Number(record.m_size), 10) + RightAligned(Hex(record.m_attributes, 2), 12) +
           RightAligned(Number(record.m_uniqueId), 11) + "\n";
  }
}

void WriteCatalogue(CTextOutput& out, const CCatalogueView& catalogue) {
  out += "\nCatalogue (record 0)\n";
  out += "  info     " + Shown(catalogue.m_info) + "\n";
  // Both numbers come from the catalogue's count fields, not from the lists that are printed
  // later.
  out += "  puzzles  " + Number(catalogue.m_puzzleCount) + "\n";
  out += "  words    " + Number(catalogue.m_wordCount) + "\n";
}

void WriteGrid(CTextOutput& out, const CPuzzleView& puzzle, bool colour) {
  // One flag for each cell, or none at all without colour.
  std::vector<bool> marked(colour ? puzzle.m_grid.size() : 0, false);
  if (colour) {
    for (const CDecodedPlacement placement : puzzle.m_placements) {
      const CSpelling word = SpellingOf(puzzle, placement);
      // The index of the word's first letter in the grid. The stride can be negative, so the sum
      // stays signed until the cast: in a grid 10 wide, a word from cell 23 with stride -11 marks
      // 23, 12 and 1. A cell shared by several words is simply marked again.
      const auto first = word.m_first - puzzle.m_grid.data();
      for (std::size_t i = 0; i < word.m_length; ++i)
        marked[static_cast<std::size_t>(first + static_cast<std::ptrdiff_t>(i) * word.m_stride)] =
            true;
    }
  }
  for (int row = 0; row < puzzle.m_height; ++row) {
    out += "   ";
    for (int column = 0; column < puzzle.m_width; ++column) {
      const std::size_t cell =
          static_cast<std::size_t>(row) * puzzle.m_width + static_cast<std::size_t>(column);
      const std::string_view letter = PalmByteAsUtf8(puzzle.m_grid[cell]);
      out += ' ';
      // `colour` must be tested first, because `marked` is empty without it. Each letter is
      // highlighted and reset by itself, so the blanks between cells stay plain.
      if (colour && marked[cell]) {
        out += kHighlight;
        out += letter;
        out += kPlain;
      } else {
        out += letter;
      }
    }
    out += '\n';
  }
}

void WritePuzzle(CTextOutput& out, std::size_t index, const CPuzzleView& puzzle, bool colour) {
  out += "\nPuzzle " + Number(index + 1) + ": " + Number(puzzle.m_width) + " x " +
         Number(puzzle.m_height) + ", " + Plural(puzzle.m_placements.size(), "word", "words") +
         " (block at offset " + Number(puzzle.m_offset) + ")\n";
  WriteGrid(out, puzzle, colour);
  // The width of the word column, counted in letters and not in bytes, since a letter can take
  // several bytes in UTF-8.
  std::size_t longest = 0;
  for (const CDecodedPlacement placement : puzzle.m_placements)
    longest = std::max<std::size_t>(longest, placement.m_length);
  const std::string blanks(longest + 2, ' ');
  for (const CDecodedPlacement placement : puzzle.m_placements) {
    const CSpelling word = SpellingOf(puzzle, placement);
    out += "  ";
    for (std::size_t i = 0; i < word.m_length; ++i) out += PalmByteAsUtf8(word[i]);
    // Pads each word to the longest and two blanks more: with a longest word of 7 letters, a word
    // of 4 gets 5 blanks and the longest itself gets 2.
    out += std::string_view(blanks).substr(0, longest - placement.m_length + 2);
    out += DescribeCell(placement.m_column, placement.m_row) + ", " +
           std::string(CompassHeading(placement.m_direction)) + "\n";
  }
}

// Empty buckets take one line each, so a long run of them stays short.
void WriteBucket(CTextOutput& out, const CBucketView& bucket, bool first) {
  // With buckets 3 and 4 empty and 5 filled, a blank line stands before 3, as the first, and
  // before 5, but not before 4.
  if (first || !bucket.m_entries.empty()) out += '\n';
  out += "Bucket " + Number(bucket.m_wordLength) + " (words of " +
         Plural(bucket.m_wordLength, "letter", "letters") + "): " +
         (bucket.m_entries.empty() ? std::string("no words")
                                   : Plural(bucket.m_entries.size(), "word", "words")) +
         "\n";
  for (const CEntryView& entry : bucket.m_entries) {
    out += "  ";
    WritePalmText(out, entry.m_word);
    if (!entry.m_text.empty()) {
      out += "  ";
      WritePalmText(out, entry.m_text);
    }
    out += '\n';
  }
}

}  // namespace

void WriteTextReport(CTextOutput& out, const CDatabaseView& database, std::string_view fileName,
                     bool colour) {
  // Nothing here flushes `out`: the end of the report stays in its buffer until the caller calls
  // Flush.
  WriteContainer(out, database, fileName);
  WriteCatalogue(out, database.m_catalogue);
  const auto& puzzles = database.m_catalogue.m_puzzles;
  for (std::size_t i = 0; i < puzzles.size(); ++i) WritePuzzle(out, i, puzzles[i], colour);
  for (std::size_t i = 0; i < database.m_buckets.size(); ++i)
    WriteBucket(out, database.m_buckets[i], i == 0);
}

std::string FormatTextReport(const CDatabaseView& database, std::string_view fileName,
                             bool colour) {
  // TextOf flushes before it returns, so the string holds the whole report.
  return TextOf([&](CTextOutput& out) { WriteTextReport(out, database, fileName, colour); });
}
