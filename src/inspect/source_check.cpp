/*
 * Walks a decoded database in file order and stops at the first value or text that a source could
 * not bring back unchanged. The checker's methods return true to go on, so Check chains them with
 * && and the first false ends the run. The free functions judge one text alone and give a fault's
 * index within it; RefuseFor turns that index into a file offset, and Refuse stores it with the
 * message for the caller.
 */
#include "inspect/source_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "inspect/palm_text.h"
#include "puzzle/puzzle.h"
#include "source/format.h"

namespace {

// The binary layout is the independent reader's own (inspect/database_decoder.h
// says why); the source's rules are the converter's (source/format.h).
// What the converter writes into every file whatever the source says.
constexpr std::uint16_t kAttributes = 0x8000;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kDate = 0xB08823AD;
constexpr std::uint32_t kModificationNumber = 1;

// Sizes and offsets in bytes: an entry of the record list, the info text within record 0, what
// stands before a puzzle's grid in its block, and one word's placement behind the grid.
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kInfoOffset = 30;
constexpr std::size_t kBlockHeaderSize = 30;
constexpr std::size_t kPlacementSize = 4;

// `digits` is the least number of digits, the "0x" not counted: Hex(1, 4) gives "0x0001". The
// longest result for 32 bits is 10 characters and the closing zero, so 16 are enough.
std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// For messages only: the checks run on the raw bytes, since an index into the UTF-8 form would not
// match the file.
std::string Quoted(std::string_view text) { return "\"" + PalmTextToUtf8(text) + "\""; }

// A fault at byte m_index of a text.
struct CTextFault {
  // Counted from the start of the text judged, not of the file.
  std::size_t m_index = 0;
  // The rest of a sentence whose subject RefuseFor puts in front, so it starts with a verb.
  std::string m_why;
};

// The first byte of `text` that no source line carries as it is.
std::optional<CTextFault> FindUnwritableByte(std::string_view text, bool quoted) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return CTextFault{i, "holds a line feed, which would split its line"};
    if (text[i] == '\x1A') return CTextFault{i, "holds the byte 0x1A, which ends a source"};
    // Only the name and the info text stand between quotes in a source; in rows, words and bucket
    // texts a double quote is a character like any other.
    if (quoted && text[i] == '"')
      return CTextFault{i, "holds a double quote, which would end the quoted text early"};
  }
  return std::nullopt;
}

std::optional<CTextFault> FindTrailingControl(std::string_view text) {
  // The test for an empty text must come first, since back() needs a character. Only the last byte
  // counts: a control byte further in passes here.
  if (text.empty() || !IsControlByte(text.back())) return std::nullopt;
  return CTextFault{text.size() - 1, "ends in the control byte " +
                                         Hex(static_cast<unsigned char>(text.back()), 2) +
                                         ", which a source line loses"};
}

// Why a line holding exactly `text` would not reach the puzzle section as
// written (markers aside).
std::optional<CTextFault> FindWholeLineFault(std::string_view text) {
  // Asked first, so that a row of nothing but line feeds is reported for its line feed and not as
  // blank.
  if (auto fault = FindUnwritableByte(text, false)) return fault;
  // The first visible character decides, not the first byte: in "  ;AB" the fault is found at
  // index 2, while "A;B" passes.
  const auto* const first = std::find_if(text.begin(), text.end(), IsVisible);
  if (first == text.end())
    return CTextFault{0, "has no visible character, so a source would skip its line as blank"};
  if (*first == ';')
    return CTextFault{static_cast<std::size_t>(first - text.begin()),
                      "begins with \";\", so a source would skip its line as a comment"};
  return FindTrailingControl(text);
}

// `word` must hold at least one byte, as front() and back() are read without a test. Blanks within
// the word, as in "AB CD", are no fault.
std::optional<CTextFault> FindBucketWordFault(std::string_view word) {
  if (auto fault = FindUnwritableByte(word, false)) return fault;
  // The source writer puts a TAB between word and text, so one inside the word would move the
  // split.
  const std::size_t tab = word.find('\t');
  if (tab != std::string_view::npos)
    return CTextFault{tab, "holds a TAB, which would end the word"};
  if (IsBlank(word.front()))
    return CTextFault{0, "begins with a blank, which a source drops from a word"};
  if (IsBlank(word.back()))
    return CTextFault{word.size() - 1, "ends with a blank, which a source drops from a word"};
  if (word.front() == ';')
    return CTextFault{0, "begins with \";\", so a source would skip its line as a comment"};
  return std::nullopt;
}

// A leading ";" or a TAB further in is let through, because the text stands behind its word on the
// line. An empty text has no fault.
std::optional<CTextFault> FindBucketTextFault(std::string_view text) {
  if (auto fault = FindUnwritableByte(text, false)) return fault;
  return FindTrailingControl(text);
}

std::string Where(const CWordLocation& location) {
  return DescribeCell(static_cast<std::size_t>(location.m_column),
                      static_cast<std::size_t>(location.m_row)) +
         ", heading " +
         std::string(CompassHeading(static_cast<std::uint8_t>(location.m_direction)));
}

class CSourceChecker {
 public:
  CSourceChecker(const CDatabaseView& database, CDecodeError& refusal)
      : m_database(database), m_refusal(refusal) {}

  // In the order of the file, so that the fault reported is the first one.
  bool Check() {
    // Needs a record 0, whose offset is read without a test. With record 0 at offset 96, the info
    // text starts at 126.
    return CheckQuoted(m_database.m_header.m_name, 0, "the database name") && CheckHeader() &&
           CheckRecordAttributes() &&
           CheckQuoted(m_database.m_catalogue.m_info,
                       m_database.m_records[0].m_offset + kInfoOffset, "the info text") &&
           CheckPuzzles() && CheckBuckets();
  }

 private:
  // Returns false so that a check can refuse and end in one statement.
  bool Refuse(std::size_t offset, std::string message) {
    m_refusal.m_offset = offset;
    m_refusal.m_message = std::move(message);
    return false;
  }

  // `at` is the offset of the text's first byte, so that the fault's own
  // byte is named; a puzzle word has no bytes of its own and gives its
  // placement with `exact`.
  bool RefuseFor(std::size_t at, const std::string& what, const std::optional<CTextFault>& fault,
                 bool exact = false) {
    // For a row at offset 200 with its fault at index 3, byte 203 is named. The letters of a
    // puzzle word lie spread over the grid, so an index into the word would point at nothing in
    // the file.
    if (!fault) return true;
    return Refuse(exact ? at : at + fault->m_index, what + " " + fault->m_why);
  }

  bool CheckQuoted(std::string_view text, std::size_t at, std::string_view what) {
    return RefuseFor(at, std::string(what) + " " + Quoted(text), FindUnwritableByte(text, true));
  }

  bool CheckField(std::size_t at, std::string_view what, std::uint32_t value, std::uint32_t written,
                  int digits) {
    // `digits` shapes the message only; the whole values are compared.
    if (value == written) return true;
    return Refuse(at, std::string(what) + " is " + Hex(value, digits) +
                          ", where plexary always writes " + Hex(written, digits));
  }

  bool CheckHeader() {
    const CDecodedHeader& header = m_database.m_header;
    // The offsets are the fields' places in the file's header and must keep rising, or a later
    // field could be reported before an earlier one. Type and creator are not compared here.
    return CheckField(32, "the attribute word", header.m_attributes, kAttributes, 4) &&
           CheckField(34, "the version", header.m_version, kVersion, 4) &&
           CheckField(36, "the creation date", header.m_creationDate, kDate, 8) &&
           CheckField(40, "the modification date", header.m_modificationDate, kDate, 8) &&
           CheckField(44, "the last backup date", header.m_backupDate, kDate, 8) &&
           CheckField(48, "the modification number", header.m_modificationNumber,
                      kModificationNumber, 8) &&
           CheckField(68, "the unique ID seed", header.m_uniqueIdSeed, 0, 8);
  }

  bool CheckRecordAttributes() {
    const auto& records = m_database.m_records;
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The record list starts at byte 78 and the attribute byte is the fifth of its entry: for
      // record 2 that is 78 + 16 + 4 = 98.
      if (!CheckField(78 + kEntrySize * i + 4, "the attribute byte of record " + std::to_string(i),
                      records[i].m_attributes, 0, 2))
        return false;
    }
    return true;
  }

  bool CheckPuzzles() {
    const auto& puzzles = m_database.m_catalogue.m_puzzles;
    for (std::size_t p = 0; p < puzzles.size(); ++p) {
      if (!CheckPuzzle(puzzles[p], "puzzle " + std::to_string(p + 1))) return false;
    }
    return true;
  }

  bool CheckPuzzle(const CPuzzleView& puzzle, const std::string& which) {
    const std::size_t width = puzzle.m_width;
    // The rows follow one another with nothing between them, so with a width of 12 the third row
    // starts 24 bytes into the grid.
    const std::size_t gridAt = puzzle.m_offset + kBlockHeaderSize;
    for (std::size_t r = 0; r < puzzle.m_height; ++r) {
      const std::string_view row = std::string_view(puzzle.m_grid).substr(r * width, width);
      const std::string what = which + ", row " + std::to_string(r + 1) + " " + Quoted(row);
      if (!RefuseFor(gridAt + r * width, what, FindWholeLineFault(row))) return false;
      // Only a row equal to a marker is refused; one that merely contains it passes.
      if (row == kPuzzleWordsMarker || row == kPuzzleEndMarker)
        return Refuse(gridAt + r * width,
                      what + " is a marker line, which a source reads as the end of the grid");
    }
    // The placements lie directly behind the grid: for 10 by 12 cells, 30 + 120 = 150 bytes into
    // the block.
    return puzzle.m_placements.empty() || CheckWords(puzzle, which, gridAt + puzzle.m_grid.size());
  }

  // Each word is located in the grid again, as the converter will do.
  bool CheckWords(const CPuzzleView& puzzle, const std::string& which, std::size_t placementsAt) {
    // One copy of the grid serves the search for all the puzzle's words.
    CPuzzle search;
    search.m_width = puzzle.m_width;
    search.m_height = puzzle.m_height;
    search.m_grid.assign(puzzle.m_grid.begin(), puzzle.m_grid.end());
    for (std::size_t k = 0; k < puzzle.m_placements.size(); ++k) {
      const CDecodedPlacement placement = puzzle.m_placements[k];
      const std::string word = SpellPlacement(puzzle, placement);
      const std::size_t at = placementsAt + kPlacementSize * k;
      const std::string what = which + ", word " + std::to_string(k + 1) + " " + Quoted(word);
      if (!RefuseFor(at, what, FindWholeLineFault(word), true)) return false;
      // The words marker is no fault here, as it ends the rows and not the word list.
      if (word == kPuzzleEndMarker)
        return Refuse(at,
                      what + " is a marker line, which a source reads as the end of the puzzle");
      const CWordLocation stored{placement.m_column, placement.m_row, placement.m_direction};
      const auto first = search.LocateWord(word);
      // A source line carries a word's letters but not its place, so of two places that spell the
      // word only the one LocateWord returns can come back. A word it does not find is not refused
      // here.
      if (first && *first != stored)
        return Refuse(at, what + " lies at " + Where(stored) +
                              ", but the grid spells it first at " + Where(*first) +
                              ", where plexary would place it");
    }
    return true;
  }

  bool CheckBuckets() {
    for (const CBucketView& bucket : m_database.m_buckets) {
      // Counts from 1 again in each bucket, to match the entry numbers in the messages.
      std::size_t e = 0;
      for (const CEntryView& entry : bucket.m_entries) {
        if (!CheckEntry(entry, "bucket " + std::to_string(bucket.m_wordLength) + ", entry " +
                                   std::to_string(++e)))
          return false;
      }
    }
    return true;
  }

  bool CheckEntry(const CEntryView& entry, const std::string& which) {
    // One byte separates the word from its text: a word of 5 letters at offset 500 has its text at
    // 506.
    const std::size_t textAt = entry.m_offset + entry.m_word.size() + 1;
    if (!RefuseFor(entry.m_offset, which + ": the word " + Quoted(entry.m_word),
                   FindBucketWordFault(entry.m_word)) ||
        !RefuseFor(textAt, which + ": the text " + Quoted(entry.m_text),
                   FindBucketTextFault(entry.m_text)))
      return false;
    // The line as the source writer puts it, in the database's own bytes: 5 letters and a text of
    // 20 make 26 with the TAB, while a word without a text has no TAB and counts 5.
    const std::size_t length =
        entry.m_word.size() + (entry.m_text.empty() ? 0 : 1 + entry.m_text.size());
    // A line of exactly kMaxLineLength still passes.
    if (length > kMaxLineLength)
      return Refuse(entry.m_offset, which + ": its line would hold " + std::to_string(length) +
                                        " characters; a source line holds at most 511");
    return true;
  }

  const CDatabaseView& m_database;
  // The caller's object, written by Refuse alone, so a database that passes leaves it as it was.
  CDecodeError& m_refusal;
};

}  // namespace

bool CheckSourceCanBeWritten(const CDatabaseView& database, CDecodeError& refusal) {
  return CSourceChecker(database, refusal).Check();
}
