// What plexary-inspect reads out of a database file: plain values that
// mirror the file, decoded by DecodeDatabase (database_decoder.h). Nothing
// here shares code with the writer, so the writer can be checked against
// it. Texts hold the file's bytes unchanged (no NUL, no character set
// conversion); PalmTextToUtf8 (palm_text.h) makes them displayable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 78-byte header at the start of the file.
struct CDecodedHeader {
  std::string m_name;  // the bytes before the name field's zero byte
  std::uint16_t m_attributes = 0;
  std::uint16_t m_version = 0;
  // Seconds since 1 January 1904 00:00; see FormatPalmDate (palm_date.h).
  std::uint32_t m_creationDate = 0;
  std::uint32_t m_modificationDate = 0;
  std::uint32_t m_backupDate = 0;
  std::uint32_t m_modificationNumber = 0;
  std::uint32_t m_appInfoOffset = 0;
  std::uint32_t m_sortInfoOffset = 0;
  std::string m_type;     // 4 bytes
  std::string m_creator;  // 4 bytes
  std::uint32_t m_uniqueIdSeed = 0;
  std::uint32_t m_nextRecordList = 0;
  std::uint16_t m_recordCount = 0;
};

// One entry of the record list. The size is not stored in the file: it is
// the distance to the next record's offset, or to the end of the file.
struct CDecodedRecord {
  std::uint32_t m_offset = 0;
  std::size_t m_size = 0;
  std::uint8_t m_attributes = 0;
  std::uint32_t m_uniqueId = 0;  // 24 bits in the file
};

// Where a word lies: letter i is at (column + i * step, row + i * step) of
// the compass direction m_direction (0 N, 1 NE, ... 7 NW, clockwise).
struct CDecodedPlacement {
  std::uint8_t m_column = 0;
  std::uint8_t m_row = 0;
  std::uint8_t m_length = 0;
  std::uint8_t m_direction = 0;
  bool operator==(const CDecodedPlacement&) const = default;
};

struct CDecodedPuzzle {
  std::size_t m_offset = 0;  // file offset of the puzzle block
  std::uint8_t m_width = 0;
  std::uint8_t m_height = 0;
  std::string m_grid;  // width * height letters, row 0 first
  std::vector<CDecodedPlacement> m_placements;

  // The letter at (column, row). Requires a cell inside the grid.
  char CellAt(int column, int row) const;
};

struct CDecodedCatalogue {
  std::string m_info;  // the bytes before the info field's zero byte
  std::uint16_t m_puzzleCount = 0;
  std::uint16_t m_wordCount = 0;
  std::vector<CDecodedPuzzle> m_puzzles;
};

struct CDecodedEntry {
  std::size_t m_offset = 0;  // file offset of the entry's first byte
  std::string m_word;
  std::string m_text;
};

// Record N: the words of N bytes, in source order.
struct CDecodedBucket {
  std::size_t m_wordLength = 0;  // N, the record's index
  std::vector<CDecodedEntry> m_entries;
};

struct CDecodedDatabase {
  std::size_t m_fileSize = 0;
  CDecodedHeader m_header;
  std::vector<CDecodedRecord> m_records;  // m_records[i] is record i
  CDecodedCatalogue m_catalogue;          // record 0
  std::vector<CDecodedBucket> m_buckets;  // m_buckets[i] is record i + 1
};

// Column and row step of each direction code; rows count downwards.
struct CCompassStep {
  int m_column;
  int m_row;
};
inline constexpr std::array<CCompassStep, 8> kCompassSteps = {{
    {0, -1},
    {1, -1},
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
}};

// "N", "NE", "E", "SE", "S", "SW", "W" or "NW"; "?" for a code above 7.
std::string_view CompassHeading(std::uint8_t direction);

// "column C, row R" for the cell the file stores as (column, row), both
// counted from 1 as a person counts them and as plexary's warnings do.
std::string DescribeCell(std::size_t column, std::size_t row);

// The grid indexes (row * width + column) of the placement's letters, first
// letter first. Requires a placement wholly inside the grid, as every
// placement of a decoded puzzle is.
std::vector<std::size_t> PlacementCells(const CDecodedPuzzle& puzzle,
                                        const CDecodedPlacement& placement);

// The word the placement spells in the grid, read along it.
std::string SpellPlacement(const CDecodedPuzzle& puzzle, const CDecodedPlacement& placement);

// True when the whole placement lies inside a grid of that size and its
// direction is a code from 0 to 7.
bool PlacementFits(const CDecodedPlacement& placement, int width, int height);
