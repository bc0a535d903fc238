// Damaged databases: each is refused with the first fault, its file offset
// and a plain explanation, and exit status 1.
#include <gtest/gtest.h>

#include <functional>

#include "inspect/database_decoder.h"
#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// The converted animals example (with -wu), 382 bytes:
//     0  header, 4 record entries from 78, gap at 110
//   112  record 0: catalogue header; info at 142; puzzle block at 270 with
//        width 292, height 293, placement count 294, grid 300-308, CAT at
//        309 and COW at 313
//   317  record 1, 322 record 2: empty buckets
//   327  record 3: count 00 03, DOG at 331 (text 335-345), EMU at 347
//        (text 351-362), OWL at 364 (text 368-379), end mark at 381
constexpr std::string_view kAnimals =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\ta night bird\n";

using CDamage = std::function<void(std::string&)>;

// The size is captured by value, so the damage can run long after this call has returned. The
// sizes in the table lie below 382, where resize cuts; a larger one would pad the file with zero
// bytes instead.
CDamage Truncate(std::size_t size) {
  return [size](std::string& file) { file.resize(size); };
}

// Leaves the length alone as long as the bytes end within the file, so the other offsets in the
// map above still hold. Bytes with a zero among them have to come as a std::string with a length:
// a plain "\0\x01" would end at its first zero and change nothing.
CDamage Put(std::size_t at, std::string bytes) {
  return [at, bytes](std::string& file) { file.replace(at, bytes.size(), bytes); };
}

// Moves up everything from `at` on and corrects no offset in the record list. Both uses insert
// into or right behind record 3, the last one, so the list stays true and the decoder gets as far
// as the bucket.
CDamage Insert(std::size_t at, std::string bytes) {
  return [at, bytes](std::string& file) { file.insert(at, bytes); };
}

// The file rebuilt from its first 78 bytes and `records`, with a fresh
// record list, so that the structure stays sound around what a case changes.
std::string Assemble(std::string header, const std::vector<std::string>& records) {
  // Callers pass a whole file as the header; this drops its old record list and records. What
  // remains is the database header, whose last two bytes hold the record count, high byte first.
  header.resize(78);
  const std::size_t count = records.size();
  header[76] = static_cast<char>(count >> 8);
  header[77] = static_cast<char>(count & 0xFF);
  // The first record follows the header, 8 bytes for each list entry and the 2-byte gap. With the
  // three records of the last case that is 78 + 24 + 2 = 104; sizes of 205 and 5 then put the
  // others at 309 and 314, and 314 is the offset its message names.
  std::size_t offset = 78 + 8 * count + 2;
  std::string list;
  for (std::size_t i = 0; i < count; ++i) {
    // Four bytes, high byte first, each the low eight bits of the shifted offset: 104 is written
    // as 00 00 00 68.
    for (int shift = 24; shift >= 0; shift -= 8) list.push_back(static_cast<char>(offset >> shift));
    // The braces build a string of four characters, zeros included. The last one is the low byte
    // of the unique ID, which must equal the index, so this serves up to 256 records.
    list += std::string{'\0', '\0', '\0', static_cast<char>(i)};
    offset += records[i].size();
  }
  // The two zero bytes are the gap that the first offset above has already counted.
  std::string file = header + list + std::string(2, '\0');
  for (const auto& record : records) file += record;
  return file;
}

// Each span is an offset and a size in the undamaged file, and the order of the spans becomes the
// order of the records. The records are copied out before `file` is assigned, since Assemble still
// needs its header.
CDamage KeepRecords(std::vector<std::pair<std::size_t, std::size_t>> spans) {
  return [spans](std::string& file) {
    std::vector<std::string> records;
    for (const auto& [at, size] : spans) records.push_back(file.substr(at, size));
    file = Assemble(file, records);
  };
}

// One row of the table. m_what names the row in a failure; m_message is the decoder's full
// description, to which the test adds the program and file name for the tool's stderr.
struct CDamagedCase {
  const char* m_what;
  CDamage m_damage;
  const char* m_message;
};

// A catalogue record without puzzles, words or info.
const std::string kEmptyCatalogue =
    std::string("\x01\x00\x00\x00\x00\x9e", 6) + std::string(152, '\0');

// A row must trip its own check before any other, as just the first fault is reported. Columns and
// rows are stored from 0 and reported from 1, so a 3 at byte 309 reads as column 4. Two traces:
// Put(89, "\x3e") moves record 1 from 317 to 318, which leaves the catalogue one byte too many at
// 317; Put(316, "\x02") gives COW the direction of CAT, and as both have 3 letters from the same
// cell, word 2 repeats word 1. The control byte 0x1B is shown by its picture, U+241B.
const CDamagedCase kCases[] = {
    // Truncated at several points.
    {"empty file", Truncate(0),
     "offset 0 (0x0): the file is 0 bytes long and ends inside the 78-byte database header"},
    {"cut in the header", Truncate(77),
     "offset 77 (0x4d): the file is 77 bytes long and ends inside the 78-byte database header"},
    {"cut in the record list", Truncate(100),
     "offset 100 (0x64): the file ends inside the record list: 4 record entries and the "
     "2-byte gap end at offset 112, but the file is 100 bytes long"},
    {"cut in the catalogue", Truncate(200),
     "offset 86 (0x56): record 1 begins at offset 317, beyond the end of the file (200 bytes)"},
    {"cut in an empty bucket", Truncate(320),
     "offset 94 (0x5e): record 2 begins at offset 322, beyond the end of the file (320 bytes)"},
    {"cut in a text", Truncate(340),
     "offset 340 (0x154): bucket 3, entry 1: its text from offset 335 runs to the end of the "
     "record without a terminating zero byte"},
    {"cut in a word", Truncate(349),
     "offset 349 (0x15d): bucket 3, entry 2: its word from offset 347 runs to the end of the "
     "record without a terminating zero byte"},
    {"cut between entries", Truncate(364),
     "offset 364 (0x16c): bucket 3: its entry count is 3, but the record ends after 2 entries"},
    {"end mark missing", Truncate(381),
     "offset 381 (0x17d): bucket 3: the end mark after its 3 entries is missing"},
    {"a byte after the end mark", Insert(382, std::string(1, '\0')),
     "offset 382 (0x17e): bucket 3: 1 byte follows its end mark"},

    // The container.
    {"name without its zero byte", Put(0, std::string(32, 'A')),
     "offset 0 (0x0): the database name fills its 32-byte field without a terminating zero byte"},
    {"application info block", Put(52, std::string("\0\0\0\xc8", 4)),
     "offset 52 (0x34): the header points to an application info block at offset 200; a "
     "plexary database has none"},
    {"wrong type", Put(60, "PXLX"),
     "offset 60 (0x3c): the database type is \"PXLX\", not \"PXLT\""},
    {"control byte in the creator", Put(64, "TQR\x1b"),
     "offset 64 (0x40): the creator is \"TQR\u241b\", not \"TQRN\""},
    {"no records", Put(76, std::string(2, '\0')),
     "offset 76 (0x4c): the database holds no records, not even the catalogue record"},
    {"record count too high", Put(77, "\x05"),
     "offset 119 (0x77): the two bytes between the record list and the records are not zero"},
    {"record count too low", Put(77, "\x03"),
     "offset 78 (0x4e): record 0 begins at offset 112, but the records start right after the "
     "record list, at offset 104"},
    {"record 0 moved", Put(81, "\x71"),
     "offset 78 (0x4e): record 0 begins at offset 113, but the records start right after the "
     "record list, at offset 112"},
    {"record 1 one byte late", Put(89, "\x3e"),
     "offset 317 (0x13d): the catalogue record holds 1 byte after its last puzzle block "
     "(puzzle count 1)"},
    {"record 1 too short", Put(94, std::string("\0\0\x01\x40", 4)),
     "offset 320 (0x140): record 1 is 3 bytes long, shorter than an empty word bucket (5 bytes)"},
    {"record offset beyond the file", Put(102, std::string("\0\0\x10\0", 4)),
     "offset 102 (0x66): record 3 begins at offset 4096, beyond the end of the file (382 bytes)"},
    {"record offsets out of order", Put(94, std::string("\0\0\x01\x2c", 4)),
     "offset 94 (0x5e): record 2 begins at offset 300, before record 1 (at offset 317)"},
    {"wrong unique ID", Put(101, "\x07"),
     "offset 99 (0x63): record 2 has the unique ID 7; every record's unique ID is its index"},

    // The catalogue.
    {"leading bytes swapped", Put(112, std::string("\0\x01", 2)),
     "offset 112 (0x70): the catalogue record begins 00 01 00 00 00 9E, not 01 00 00 00 00 9E"},
    {"puzzle count too high", Put(119, "\x02"),
     "offset 317 (0x13d): the catalogue announces 2 puzzles, but its record ends after 1 "
     "puzzle block"},
    {"puzzle count too low", Put(119, std::string(1, '\0')),
     "offset 270 (0x10e): the catalogue record holds 47 bytes after its header, which "
     "announces no puzzles"},
    {"word count too high", Put(121, "\x04"),
     "offset 120 (0x78): the catalogue gives a word count of 4, but the buckets hold 3 words"},
    {"info without its zero byte", Put(142, std::string(128, 'i')),
     "offset 142 (0x8e): the info text fills its 128-byte field without a terminating zero byte"},
    {"info field not zero-padded", Put(269, "x"),
     "offset 269 (0x10d): the info text field holds bytes other than zero after its text"},
    {"no puzzles and no words", [](std::string& file) { file = Assemble(file, {kEmptyCatalogue}); },
     "offset 94 (0x5e): the database holds neither puzzles nor words"},

    // The puzzle block.
    {"block header length", Put(271, "\x1f"),
     "offset 270 (0x10e): puzzle 1: its block header length is 31, not 30"},
    {"grid without columns", Put(292, std::string(1, '\0')),
     "offset 292 (0x124): puzzle 1: its grid is 0 x 3; a grid without columns or rows has neither"},
    {"grid runs past the record", Put(292, "\x09\x09"),
     "offset 317 (0x13d): puzzle 1: its 9 x 9 grid from offset 300 runs past the end of the "
     "catalogue record at offset 317"},
    {"placement count too high", Put(295, "\x03"),
     "offset 317 (0x13d): puzzle 1: its 3 placements from offset 309 run past the end of the "
     "catalogue record at offset 317"},
    {"placement count too low", Put(295, "\x01"),
     "offset 313 (0x139): the catalogue record holds 4 bytes after its last puzzle block "
     "(puzzle count 1)"},
    {"zero byte in the grid", Put(304, std::string(1, '\0')),
     "offset 304 (0x130): puzzle 1: the grid cell at column 2, row 2 holds a zero byte"},
    {"word starts outside the grid", Put(309, "\x03"),
     "offset 309 (0x135): puzzle 1, word 1: it starts at column 4, row 1, outside the 3 x 3 grid"},
    {"word runs out of the grid", Put(312, "\x06"),
     "offset 309 (0x135): puzzle 1, word 1: its 3 letters from column 1, row 1 heading W run "
     "out of the 3 x 3 grid"},
    {"word too long for the grid", Put(315, "\x04"),
     "offset 313 (0x139): puzzle 1, word 2: its 4 letters from column 1, row 1 heading S run "
     "out of the 3 x 3 grid"},
    {"word of no letters", Put(311, std::string(1, '\0')),
     "offset 311 (0x137): puzzle 1, word 1: its length is 0"},
    {"direction code 8", Put(316, "\x08"),
     "offset 316 (0x13c): puzzle 1, word 2: direction code 8 is not one of 0 to 7"},
    {"repeated placement", Put(316, "\x02"),
     "offset 313 (0x139): puzzle 1, word 2: it repeats word 1 (same column, row, length and "
     "direction)"},

    // The word buckets.
    {"empty bucket with an entry count", Put(318, "\x01"),
     "offset 321 (0x141): bucket 1: its entry count is 1, but its end mark follows 0 entries"},
    {"bucket header not zero", Put(319, "\x01"),
     "offset 319 (0x13f): bucket 1: bytes 2 and 3 of its record are not zero"},
    {"entry count too low", Put(328, "\x02"),
     "offset 364 (0x16c): bucket 3: more entries follow than its entry count of 2"},
    {"entry count too high", Put(328, "\x04"),
     "offset 381 (0x17d): bucket 3: its entry count is 4, but its end mark follows 3 entries"},
    {"word of the wrong length", Insert(334, "S"),
     "offset 331 (0x14b): bucket 3, entry 1: the word \"DOGS\" has 4 bytes, but this bucket "
     "holds words of 3 bytes"},
    {"last bucket empty", KeepRecords({{112, 205}, {317, 5}, {322, 5}}),
     "offset 314 (0x13a): the last record, bucket 2, holds no words, but the bucket of the "
     "longest words ends the database"},
};

}  // namespace

// The same damage goes through the decoder in this process and through the command-line tool, and
// both have to name the same fault in the same words. The checks in the loop are not fatal, so a
// failing row does not keep the later ones from running.
TEST(InspectDamagedFile, FirstFaultIsReportedWithItsOffset) {
  CScratchDir scratch;
  const std::string animals = ConvertSource(scratch, "animals.txt", kAnimals, {"-wu"});
  // The offsets in the table are absolute and fit this layout alone. If the converted example
  // changes its length, the test stops here with one failure instead of one for nearly every row.
  ASSERT_EQ(382u, animals.size());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_what);
    // A fresh copy for each row, so that damages do not add up.
    std::string file = animals;
    c.m_damage(file);

    CDecodedDatabase database;
    CDecodeError error;
    EXPECT_FALSE(DecodeDatabase(file, database, error));
    // Compares the whole text, so the offset in decimal and hex is checked along with the
    // explanation.
    EXPECT_EQ(c.m_message, DescribeDecodeError(error));

    // The name stays the same for all rows because it is part of the expected stderr line.
    scratch.Write("damaged.pdb", file);
    const CProgramResult run = RunInspectTool({"damaged.pdb"});
    EXPECT_EQ(1, run.m_status);
    // Nothing may be printed before the fault is known: part of a listing on stdout, or a second
    // line on stderr, fails the row.
    EXPECT_EQ("", run.m_stdout);
    EXPECT_EQ("plexary-inspect: error: damaged.pdb: " + std::string(c.m_message) + "\n",
              run.m_stderr);
  }
}
