// plexary-inspect --source in this process: the source it writes, the
// databases it refuses and why, and the character set it picks.
#include "inspect/source_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "inspect/source_check.h"
#include "inspect/source_round_trip.h"
#include "support/scratch_dir.h"

namespace {

// Converted with -wu, 382 bytes: name at 0; record entries from 78;
// record 0 at 112 with the info text at 142 and the puzzle block at 270
// (grid 300-308, CAT at 309, COW at 313); record 3 at 327 with DOG at 331
// and its text "a loyal pet" at 335-345.
const std::string kAnimals =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\ta night bird\n";

// A failed conversion is recorded as a test failure and yields an empty string, so the test runs
// on unless it checks for that itself, as the case table below does.
std::string Converted(const std::string& source, const std::string& options = "") {
  const auto file = ConvertInProcess(source, options);
  EXPECT_TRUE(file.has_value()) << source;
  return file.value_or("");
}

// The database read where it lies in `file`, which must outlive it.
CDatabaseView Decoded(const std::string& file) {
  CDatabaseView database;
  CDecodeError error;
  EXPECT_TRUE(DecodeDatabase(file, database, error)) << DescribeDecodeError(error);
  return database;
}

using CDamage = std::function<void(std::string&)>;

// Overwrites exactly as many bytes as it is given, so the file keeps its size and the offsets
// behind the damage still hold. Bytes that include a NUL must come as std::string(literal, count),
// because a string made from the bare literal would end at the NUL. The closure holds its own copy
// of the bytes, since it runs long after this call has returned.
CDamage Put(std::size_t at, std::string bytes) {
  return [at, bytes](std::string& file) { file.replace(at, bytes.size(), bytes); };
}

// Into the last record, which alone can grow without moving another.
CDamage InsertBeforeEnd(std::size_t fromEnd, std::string bytes) {
  // The place is counted back from the end of the file as it is before the insertion, so a case
  // need not know how long the file is.
  return [fromEnd, bytes](std::string& file) { file.insert(file.size() - fromEnd, bytes); };
}

}  // namespace

TEST(InspectSource, WritesTheDatabaseAsASourceInUtf8) {
  // The source holds single bytes (E9 for "é"), while the text expected below is UTF-8, with C3 89
  // for the "É" that -wu makes of it. The last "e" is written \x65 because a hex escape swallows
  // each hex digit that follows: \xe9e would be read as one number.
  const std::string file = Converted(kAnimals + "caf\xe9\tcr\xe8me \"br\xfbl\xe9\x65\"\n", "-wu");
  std::string source;
  CDecodeError refusal;
  ASSERT_TRUE(MakeSource(Decoded(file), "Animals.pdb", source, refusal))
      << DescribeDecodeError(refusal);
  // The puzzle named "Farm" comes out as "Puzzle 1". The words stand in upper case already, which
  // is why converting this source needs no -wu.
  EXPECT_EQ(
      "\xef\xbb\xbf; Made by plexary-inspect --source from Animals.pdb (415 bytes).\n"
      "; Converted without options, it gives that database again, byte for byte.\n"
      "#title \"Animals\"\n"
      "#Info \"Find the animals\"\n"
      "\n"
      "#puzzle \"Puzzle 1\"\n"
      "CAT\nODE\nWEB\n"
      "#puzzle_words\n"
      "CAT\nCOW\n"
      "#puzzle_end\n"
      "\n"
      "#words\n"
      "DOG\ta loyal pet\n"
      "EMU\ta large bird\n"
      "OWL\ta night bird\n"
      "CAF\xc3\x89\tcr\xc3\xa8me \"br\xc3\xbbl\xc3\xa9\x65\"\n",
      source);
}

TEST(InspectSource, WritesEmptyGridsAndTextsAsTheConverterReadsThem) {
  // A puzzle without rows takes no "#puzzle_words"; one without words
  // keeps it; a word without a text gets no TAB; no "#Info" for no info.
  const std::string file = Converted(
      "#title \"\"\n#puzzle \"a\"\n#puzzle_end\n#puzzle \"b\"\nXY\n#puzzle_end\n"
      "#words\nox\n");
  std::string source;
  CDecodeError refusal;
  ASSERT_TRUE(MakeSource(Decoded(file), "x.pdb", source, refusal));
  EXPECT_EQ(
      "\xef\xbb\xbf; Made by plexary-inspect --source from x.pdb (338 bytes).\n"
      "; Converted without options, it gives that database again, byte for byte.\n"
      "#title \"\"\n"
      "\n#puzzle \"Puzzle 1\"\n#puzzle_end\n"
      "\n#puzzle \"Puzzle 2\"\nXY\n#puzzle_words\n#puzzle_end\n"
      "\n#words\nox\n",
      source);
  // The comparison above fixes the wording; this shows that the converter accepts it. It also
  // shows that puzzle names do not matter to the database, as "Puzzle 1" and "Puzzle 2" stand
  // where the first source had "a" and "b".
  ExpectSourceRoundTrip(file);
}

// Each case takes a database that does come back from its source, damages one spot and expects the
// refusal to name the offset, the item and the reason. The damage must leave the file decodable:
// these refusals are about databases that read well but that no source can express.
TEST(InspectSource, NamesWhatStandsInTheWayAndWhere) {
  const std::string kOneRow = "#puzzle \"m\"\n";  // its grid starts at 276
  // The word, the TAB and the text make 300 + 1 + 210 = 511 characters, the longest line a source
  // may hold. The single "t" its case inserts makes 512.
  const std::string kLongLine =
      "#words\n" + std::string(300, 'w') + "\t" + std::string(210, 't') + "\n";
  struct CCase {
    const char* m_name;
    std::string m_source;
    // Applied to the converted database, not to the source, so its offsets are those of the
    // database file.
    CDamage m_damage;
    // The offset named here need not be the damaged one. A number is reported at its first byte:
    // changing byte 43, the lowest of the modification date, is reported at 40. An offending
    // character is reported where it stands, as the ";" at 304 behind a blank at 303, and a marker
    // line at its start, 276, though byte 288 was changed. Quoted control bytes appear as visible
    // symbols, E2 90 and then 0x80 plus the byte, so a line feed shows as E2 90 8A.
    std::string m_refusal;
  };
  // Two layouts explain most of the less obvious offsets. Record entries take 8 bytes each from
  // 78, so the entry of record 3 starts at 102 and its attribute byte is at 106. A puzzle word
  // takes four bytes: column and row, both counted from 0, then length and heading. So 02 01 01 00
  // is the single letter at column 3, row 2, heading N, and a third byte of 0x0B cuts
  // "#puzzle_endX" down to the 11 characters of "#puzzle_end".
  const CCase cases[] = {
      {"attribute word", kAnimals, Put(32, std::string("\x00\x01", 2)),
       "offset 32 (0x20): the attribute word is 0x0001, where plexary always writes 0x8000"},
      {"version", kAnimals, Put(34, std::string("\x00\x02", 2)),
       "offset 34 (0x22): the version is 0x0002, where plexary always writes 0x0001"},
      {"creation date", kAnimals, Put(36, std::string(4, '\0')),
       "offset 36 (0x24): the creation date is 0x00000000, where plexary always writes 0xB08823AD"},
      {"modification date", kAnimals, Put(43, "\xAE"),
       "offset 40 (0x28): the modification date is 0xB08823AE, where plexary always writes "
       "0xB08823AD"},
      {"backup date", kAnimals, Put(44, std::string(4, '\0')),
       "offset 44 (0x2c): the last backup date is 0x00000000, where plexary always writes "
       "0xB08823AD"},
      {"modification number", kAnimals, Put(51, "\x02"),
       "offset 48 (0x30): the modification number is 0x00000002, where plexary always writes "
       "0x00000001"},
      {"unique ID seed", kAnimals, Put(71, "\x07"),
       "offset 68 (0x44): the unique ID seed is 0x00000007, where plexary always writes "
       "0x00000000"},
      {"record attributes", kAnimals, Put(106, "\x40"),
       "offset 106 (0x6a): the attribute byte of record 3 is 0x40, where plexary always writes "
       "0x00"},
      {"quote in the name", kAnimals, Put(2, "\""),
       "offset 2 (0x2): the database name \"An\"mals\" holds a double quote, which would end the "
       "quoted text early"},
      {"line feed in the name", kAnimals, Put(2, "\n"),
       "offset 2 (0x2): the database name \"An\xe2\x90\x8amals\" holds a line feed, which would "
       "split its line"},
      {"end of source in the name", kAnimals, Put(6, "\x1a"),
       "offset 6 (0x6): the database name \"Animal\xe2\x90\x9a\" holds the byte 0x1A, which ends "
       "a source"},
      {"quote in the info text", kAnimals, Put(146, "\""),
       "offset 146 (0x92): the info text \"Find\"the animals\" holds a double quote, which would "
       "end the quoted text early"},
      {"comment row", kAnimals, Put(300, ";"),
       "offset 300 (0x12c): puzzle 1, row 1 \";AT\" begins with \";\", so a source would skip its "
       "line as a comment"},
      {"comment row behind blanks", kAnimals, Put(303, " ;"),
       "offset 304 (0x130): puzzle 1, row 2 \" ;E\" begins with \";\", so a source would skip its "
       "line as a comment"},
      {"blank row", kAnimals, Put(303, "   "),
       "offset 303 (0x12f): puzzle 1, row 2 \"   \" has no visible character, so a source would "
       "skip its line as blank"},
      {"row ending in a TAB", kAnimals, Put(305, "\t"),
       "offset 305 (0x131): puzzle 1, row 2 \"OD\xe2\x90\x89\" ends in the control byte 0x09, "
       "which a source line loses"},
      {"line feed in a row", kAnimals, Put(304, "\n"),
       "offset 304 (0x130): puzzle 1, row 2 \"O\xe2\x90\x8a\x45\" holds a line feed, which would "
       "split its line"},
      {"row that ends the grid", kOneRow + "#puzzle_wordX\n#puzzle_end\n", Put(288, "s"),
       "offset 276 (0x114): puzzle 1, row 1 \"#puzzle_words\" is a marker line, which a source "
       "reads as the end of the grid"},
      {"row that ends the puzzle", kOneRow + "#puzzle_enX\n#puzzle_end\n", Put(286, "d"),
       "offset 276 (0x114): puzzle 1, row 1 \"#puzzle_end\" is a marker line, which a source "
       "reads as the end of the grid"},
      {"word that ends the puzzle",
       kOneRow + "#puzzle_endX\n#puzzle_words\n#puzzle_endX\n#puzzle_end\n", Put(290, "\x0b"),
       "offset 288 (0x120): puzzle 1, word 1 \"#puzzle_end\" is a marker line, which a source "
       "reads as the end of the puzzle"},
      {"comment word", kOneRow + "A;B\n#puzzle_words\nA;B\n#puzzle_end\n",
       Put(279, std::string("\x01\x00\x02\x02", 4)),
       "offset 279 (0x117): puzzle 1, word 1 \";B\" begins with \";\", so a source would skip "
       "its line as a comment"},
      {"word ending in a TAB", kOneRow + "A\tB\n#puzzle_words\nA\tB\n#puzzle_end\n",
       Put(281, "\x02"),
       "offset 279 (0x117): puzzle 1, word 1 \"A\xe2\x90\x89\" ends in the control byte 0x09, "
       "which a source line loses"},
      {"word not where the grid spells it first", kAnimals,
       Put(313, std::string("\x02\x01\x01\x00", 4)),
       "offset 313 (0x139): puzzle 1, word 2 \"E\" lies at column 3, row 2, heading N, but the "
       "grid spells it first at column 2, row 3, heading N, where plexary would place it"},
      {"comment bucket word", kAnimals, Put(331, ";"),
       "offset 331 (0x14b): bucket 3, entry 1: the word \";OG\" begins with \";\", so a source "
       "would skip its line as a comment"},
      {"bucket word after a blank", kAnimals, Put(331, " "),
       "offset 331 (0x14b): bucket 3, entry 1: the word \" OG\" begins with a blank, which a "
       "source drops from a word"},
      {"bucket word before a blank", kAnimals, Put(333, "\x0b"),
       "offset 333 (0x14d): bucket 3, entry 1: the word \"DO\xe2\x90\x8b\" ends with a blank, "
       "which a source drops from a word"},
      {"TAB in a bucket word", kAnimals, Put(332, "\t"),
       "offset 332 (0x14c): bucket 3, entry 1: the word \"D\xe2\x90\x89G\" holds a TAB, which "
       "would end the word"},
      {"text ending in a control byte", kAnimals, Put(345, "\x01"),
       "offset 345 (0x159): bucket 3, entry 1: the text \"a loyal pe\xe2\x90\x81\" ends in the "
       "control byte 0x01, which a source line loses"},
      {"end of source in a text", kAnimals, Put(336, "\x1a"),
       "offset 336 (0x150): bucket 3, entry 1: the text \"a\xe2\x90\x9aloyal pet\" holds the "
       "byte 0x1A, which ends a source"},
      {"word line too long", kLongLine, InsertBeforeEnd(2, "t"),
       "offset 4145 (0x1031): bucket 300, entry 1: its line would hold 512 characters; a source "
       "line holds at most 511"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_name);
    // The messages for kAnimals quote its words in upper case, so that source needs -wu. The
    // others are converted without options, which leaves their lower-case marker lines as they
    // are.
    std::string file = Converted(c.m_source, c.m_source == kAnimals ? "-wu" : "");
    // On an empty file the damage would reach past the end and throw, so the test stops here
    // instead.
    ASSERT_FALSE(file.empty());
    // Unchanged, each database makes the round trip.
    EXPECT_FALSE(ExpectSourceRoundTrip(file).m_refused);
    c.m_damage(file);
    // This is a view into the damaged bytes, so file must not change from here to the end of the
    // loop body.
    const CDatabaseView database = Decoded(file);
    CDecodeError refusal;
    EXPECT_FALSE(CheckSourceCanBeWritten(database, refusal));
    EXPECT_EQ(c.m_refusal, DescribeDecodeError(refusal));
    // A preset value shows that a refusal leaves the output string alone, rather than clearing it
    // or filling it in part.
    std::string source = "untouched";
    EXPECT_FALSE(MakeSource(database, "x.pdb", source, refusal));
    EXPECT_EQ("untouched", source);
  }
}

TEST(InspectSource, EveryHandheldCharacterTakesUtf8) {
  // Every byte but NUL, as grid letters, so each one's character must come
  // back from UTF-8 for the source to be UTF-8; bytes that would break a
  // line sit inside a row.
  std::string row;
  // A line feed would split the row and 0x1A would end the source, so 253 byte values remain, 255
  // letters with the "A" and "Z" put around them. Those two keep blanks and control bytes away
  // from the ends of the row, where a source line can lose them.
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '\n' && byte != 0x1A) row.push_back(static_cast<char>(byte));
  const std::string file = Converted("#puzzle \"all\"\nA" + row + "Z\n#puzzle_end\n");
  const CDatabaseView database = Decoded(file);
  EXPECT_EQ(CSourceCharset::kUtf8, ChooseSourceCharset(database));
  // No character set is passed, so the source is written in the one ChooseSourceCharset picks, and
  // the byte order mark checked next confirms that this was UTF-8.
  const CSourceRoundTrip trip = ExpectSourceRoundTrip(file);
  EXPECT_TRUE(trip.m_source.starts_with("\xef\xbb\xbf")) << trip.m_source;
}

TEST(InspectSource, PalmLatinSourcesMakeTheRoundTripToo) {
  // In Palm Latin the bytes C3 A9 would read as UTF-8 for "é" were the
  // file valid UTF-8 as a whole: a byte that is not, behind the title,
  // keeps the converter reading it byte for byte.
  const std::string file = Converted(
      "#title \"Caf\xc3\xa9\" \xff\n#puzzle \"p\"\nA\xc3\xa9\n#puzzle_words\n\xc3\xa9\n"
      "#puzzle_end\n#words\nd\xc3\xa9j\xc3\xa0\tvu\n");
  // The database holds C3 and A9 as two separate characters here. Palm Latin is asked for
  // explicitly, so the choice made for the database plays no part.
  const CSourceRoundTrip trip = ExpectSourceRoundTrip(file, CSourceCharset::kPalmLatin);
  const std::string marker = "#title \"Caf\xc3\xa9\" \xff\n";
  // This has to stop the test on failure, because the erase further down relies on the marker
  // being found.
  ASSERT_NE(std::string::npos, trip.m_source.find(marker)) << trip.m_source;
  EXPECT_FALSE(trip.m_source.starts_with("\xef\xbb\xbf"));
  EXPECT_NE(std::string::npos, trip.m_source.find("\nA\xc3\xa9\n"));
  EXPECT_NE(std::string::npos,
            trip.m_source.find("; The byte behind the title keeps this file from being read as "
                               "UTF-8.\n" +
                               marker));
  std::string unmarked = trip.m_source;
  // The marker line ends in a blank, FF and a line feed. Starting three bytes before its end and
  // erasing two removes the blank and the FF but keeps the line feed, so the title line stays
  // whole.
  unmarked.erase(unmarked.find(marker) + marker.size() - 3, 2);
  // Once the file is valid UTF-8, each C3 A9 pair is read as the one character "é", so the
  // database can no longer be the same.
  EXPECT_NE(file, ConvertInProcess(unmarked).value_or(""))
      << "without the marker the source would be read as UTF-8";

  // A file that is no UTF-8 anyway needs no marker.
  const std::string plain = Converted("#title \"Caf\xe9\"\n#words\nd\xe9j\xe0\n");
  // The E9 in the title is followed by a quote, not by the continuation bytes UTF-8 requires, so
  // the file cannot be mistaken for UTF-8 and no FF is added.
  const CSourceRoundTrip plainTrip = ExpectSourceRoundTrip(plain, CSourceCharset::kPalmLatin);
  EXPECT_EQ(std::string::npos, plainTrip.m_source.find("\xff")) << plainTrip.m_source;
  EXPECT_NE(std::string::npos, plainTrip.m_source.find("#title \"Caf\xe9\"\n"));
}

TEST(InspectSource, ShowsTheDatabasePathOnlyAsPlainText) {
  const std::string file = Converted("#words\nox\n");
  const CDatabaseView database = Decoded(file);
  // The path goes into a comment line, where a raw line feed would end the comment and 0x1A the
  // source. Both become "?", as does 0x7F, while the valid "é" is kept.
  const std::string utf8 =
      FormatSource(database, "a\nb\x1a\x7f\xc3\xa9.pdb", CSourceCharset::kUtf8);
  EXPECT_NE(std::string::npos, utf8.find("from a?b??\xc3\xa9.pdb (")) << utf8;
  // A lone E9 is not valid UTF-8 and would spoil a source written in that character set, so it
  // becomes one "?".
  const std::string broken = FormatSource(database, "\xe9.pdb", CSourceCharset::kUtf8);
  EXPECT_NE(std::string::npos, broken.find("from ?.pdb (")) << broken;
  // In a Palm Latin source the path's "é" is replaced byte by byte, so its two bytes give two
  // question marks.
  const std::string palm = FormatSource(database, "\xc3\xa9.pdb", CSourceCharset::kPalmLatin);
  EXPECT_NE(std::string::npos, palm.find("from ??.pdb (")) << palm;
}
