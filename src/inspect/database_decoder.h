// Reads a database file as plexary writes it and checks it strictly: every
// offset, count and size must agree with the bytes, every placement must
// lie in its grid, every bucket word must have its bucket's length. The
// first inconsistency ends the reading and is reported with the file
// offset where it was found. Any input is safe to pass: nothing is read
// outside the given bytes.
//
// File layout (numbers big-endian; n records):
//   0        78  header: name (32, zero-padded), attributes, version, three
//                dates, modification number, app and sort info offsets
//                (both 0), type "PXLT", creator "TQRN", unique ID seed,
//                next record list (0), n
//   78       8n  record entries: offset (4), attributes (1), unique ID (3)
//                equal to the record's index
//   78 + 8n   2  zero
//   80 + 8n      the records back to back; record 0 starts here
//
// Record 0, the catalogue: 01 00 00 00 00 9E, puzzle count (2), word count
// (2), 20 zero bytes, info text (128, zero-padded), then one block per
// puzzle: 00 1E, 20 zero bytes, width (1), height (1), placement count (2),
// 4 zero bytes, width * height letters, 4 bytes per placement (column,
// row, length, direction). Nothing follows the last block.
//
// Record N >= 1, the bucket of N-byte words: entry count (2), 00 00, the
// entries (word of N bytes, 00, text, 00), end mark 00. The last record
// holds at least one word, and the word count of the catalogue is the sum
// of the entry counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "inspect/database_view.h"
#include "inspect/decoded_database.h"

struct CDecodeError {
  std::size_t m_offset = 0;  // where in the file the fault was found
  std::string m_message;     // plain text, no offset, no final full stop
};

// Decodes `file`. Returns true when every check passes, with the whole file
// in `database`. Returns false at the first inconsistency, with `error`
// describing it; `database` then holds what was decoded before the fault
// (every part before it is complete and checked). Into a CDatabaseView,
// which points into `file`, nothing is copied: the bytes must outlive it.
bool DecodeDatabase(std::span<const std::uint8_t> file, CDatabaseView& database,
                    CDecodeError& error);
bool DecodeDatabase(std::span<const std::uint8_t> file, CDecodedDatabase& database,
                    CDecodeError& error);
bool DecodeDatabase(std::string_view file, CDecodedDatabase& database, CDecodeError& error);
bool DecodeDatabase(std::string_view file, CDatabaseView& database, CDecodeError& error);

// The most bytes a database that begins with `start` can have: the end of
// the largest last record its record list allows (a catalogue of 65,535
// puzzles of 255 x 255 letters and 65,535 words each when it is the only
// record, else a bucket of 65,535 entries of the longest line), so that a
// reader of a stream (a device, a pipe) knows when to stop. None while
// `start` is too short to tell.
std::optional<std::uint64_t> LargestFileFor(std::span<const std::uint8_t> start);

// "offset 86 (0x56): <message>".
std::string DescribeDecodeError(const CDecodeError& error);
