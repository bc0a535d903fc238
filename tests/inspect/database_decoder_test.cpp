// The decoder on its own: whatever the bytes, it reads nothing outside
// them and accepts only what is consistent; what it accepts it hands out
// complete, and what it refuses it hands out decoded up to the fault.
#include "inspect/database_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "inspect/inspect_support.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"
#include "support/test_random.h"

namespace {

// What every accepted database must satisfy, whichever bytes it came from.
void ExpectConsistent(const CDecodedDatabase& database) {
  const auto& records = database.m_records;
  // A fatal assertion only leaves this helper, but that is enough to keep records[0] below from
  // being read in an empty list.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(database.m_header.m_recordCount, records.size());
  // The first record starts right after an 80-byte header and 8 bytes for each record, so at 112
  // when there are four. Adding each size in turn then demands that the records follow one another
  // without gap or overlap and that the last one ends the file.
  std::size_t end = 80 + 8 * records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(end, records[i].m_offset) << "record " << i;
    EXPECT_EQ(i, records[i].m_uniqueId);
    end += records[i].m_size;
  }
  EXPECT_EQ(database.m_fileSize, end);
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  EXPECT_EQ(catalogue.m_puzzleCount, catalogue.m_puzzles.size());
  // The size of record 0 is worked out again from what was decoded: 158 fixed bytes, then for each
  // puzzle 30, one for each cell and four for each placement. One 2 x 2 puzzle with one placement
  // makes 158 + 30 + 4 + 4 = 196.
  std::size_t catalogueSize = 158;
  for (const auto& puzzle : catalogue.m_puzzles) {
    EXPECT_EQ(static_cast<std::size_t>(puzzle.m_width) * puzzle.m_height, puzzle.m_grid.size());
    for (const auto& placement : puzzle.m_placements) {
      EXPECT_TRUE(PlacementFits(placement, puzzle.m_width, puzzle.m_height));
      EXPECT_EQ(placement.m_length, SpellPlacement(puzzle, placement).size());
    }
    catalogueSize += 30 + puzzle.m_grid.size() + 4 * puzzle.m_placements.size();
  }
  EXPECT_EQ(records[0].m_size, catalogueSize);
  // Record 0 is the catalogue, so record n belongs to bucket n - 1. The loop below indexes the
  // buckets by that rule and needs this to hold.
  ASSERT_EQ(records.size() - 1, database.m_buckets.size());
  std::size_t words = 0;
  for (std::size_t n = 1; n < records.size(); ++n) {
    const CDecodedBucket& bucket = database.m_buckets[n - 1];
    EXPECT_EQ(n, bucket.m_wordLength);
    // An empty bucket takes 5 bytes. The entry "ab" with the text "first" adds 2 + 2 + 5 = 9,
    // which makes 14.
    std::size_t size = 5;
    for (const auto& entry : bucket.m_entries) {
      EXPECT_EQ(n, entry.m_word.size());
      size += n + 2 + entry.m_text.size();
    }
    EXPECT_EQ(records[n].m_size, size);
    words += bucket.m_entries.size();
  }
  EXPECT_EQ(catalogue.m_wordCount, words);
}

// Converts in this process, so that the test runs wherever the decoder
// does, and returns the one database written.
std::string Converted(const CScratchDir& scratch, const std::string& source) {
  // The scratch directory serves several conversions and the first .pdb found is returned, so one
  // left from an earlier call could be taken for the new one.
  for (const auto& name : scratch.List())
    if (name.ends_with(".pdb")) std::filesystem::remove(scratch.Path() / name);
  const CConversion run = Convert(scratch, source, "-s", "sample.txt");
  // A function that returns a value can't use ASSERT, so the failure is noted and the search below
  // still runs.
  EXPECT_EQ(0, run.m_status) << run.Last();
  for (const auto& name : scratch.List())
    if (name.ends_with(".pdb")) return scratch.Read(name);
  ADD_FAILURE() << "no database written";
  return {};
}

// The files are kept as byte strings because each conversion deletes the database of the one
// before.
std::vector<std::string> SampleDatabases(const CScratchDir& scratch) {
  std::vector<std::string> files;
  for (unsigned seed : {4u, 9u, 21u})  // puzzles and words in each
    files.push_back(Converted(scratch, GenerateSource(seed)));
  return files;
}

}  // namespace

TEST(DatabaseDecoder, AcceptsWhatPlexaryWritesAndHandsItOutWhole) {
  CScratchDir scratch;
  for (const auto& file : SampleDatabases(scratch)) {
    CDecodedDatabase database;
    CDecodeError error;
    ASSERT_TRUE(DecodeDatabase(file, database, error)) << DescribeDecodeError(error);
    ExpectConsistent(database);
  }
}

TEST(DatabaseDecoder, RefusesEveryTruncation) {
  CScratchDir scratch;
  for (const auto& file : SampleDatabases(scratch)) {
    // The loop stops one byte short of the whole file, which is the one length that must be
    // accepted.
    for (std::size_t size = 0; size < file.size(); ++size) {
      CDecodedDatabase database;
      CDecodeError error;
      EXPECT_FALSE(DecodeDatabase(std::string_view(file).substr(0, size), database, error)) << size;
      // The offset may equal the size, as when the fault is that the input ends.
      EXPECT_LE(error.m_offset, size) << error.m_message;
      EXPECT_FALSE(error.m_message.empty());
    }
  }
}

// Under the sanitizers this is also the proof that no byte outside the
// input is read, whatever the damage.
TEST(DatabaseDecoder, DamagedBytesAreRefusedOrConsistent) {
  CScratchDir scratch;
  CTestRandom random(2024);
  std::size_t accepted = 0;
  for (const auto& original : SampleDatabases(scratch)) {
    for (std::size_t at = 0; at < original.size(); ++at) {
      for (int flip : {0x01, 0x80, 0xFF}) {
        std::string file = original;
        file[at] = static_cast<char>(file[at] ^ flip);
        CDecodedDatabase database;
        CDecodeError error;
        if (DecodeDatabase(file, database, error)) {
          ++accepted;
          ExpectConsistent(database);
        } else {
          EXPECT_LE(error.m_offset, file.size());
        }
      }
    }
    for (int round = 0; round < 2000; ++round) {
      std::string file = original;
      for (int n = random.Between(1, 4); n > 0; --n) {
        const std::size_t at = random.Below(file.size() + 1);
        const char byte = static_cast<char>(random.Between(0, 255));
        switch (random.Between(0, 2)) {
          case 0:
            if (at < file.size()) file[at] = byte;
            break;
          case 1:
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
          default:
            if (at < file.size()) file.erase(at, 1);
            break;
        }
      }
      CDecodedDatabase database;
      CDecodeError error;
      if (DecodeDatabase(file, database, error)) ExpectConsistent(database);
    }
  }
  // Text bytes may change freely, so some damaged files must still pass.
  EXPECT_GT(accepted, 0u);
}

TEST(DatabaseDecoder, RefusedFileKeepsWhatCameBeforeTheFault) {
  CScratchDir scratch;
  // The longest word has three letters, so the file holds the catalogue and buckets 1 to 3, bucket
  // 1 being empty.
  const std::string source =
      "#puzzle \"P\"\nAB\nCD\n#puzzle_words\nAD\n#puzzle_end\n"
      "#words\nab\tfirst\ncd\tsecond\nxyz\tthird\n";
  std::string file = Converted(scratch, source);
  file.pop_back();  // the end mark of bucket 3
  CDecodedDatabase database;
  CDecodeError error;
  ASSERT_FALSE(DecodeDatabase(file, database, error));
  EXPECT_EQ(file.size(), error.m_offset);
  // All four records are listed although the last one is at fault.
  EXPECT_EQ(4u, database.m_records.size());
  ASSERT_EQ(1u, database.m_catalogue.m_puzzles.size());
  EXPECT_EQ("ABCD", database.m_catalogue.m_puzzles[0].m_grid);
  // Buckets 1 and 2 were finished before the fault. Bucket 3 is not handed out, and index 1 is the
  // bucket of two-letter words.
  ASSERT_EQ(2u, database.m_buckets.size());
  ASSERT_EQ(2u, database.m_buckets[1].m_entries.size());
  EXPECT_EQ("cd", database.m_buckets[1].m_entries[1].m_word);
  EXPECT_EQ("second", database.m_buckets[1].m_entries[1].m_text);

  // A second decode starts afresh.
  ASSERT_FALSE(DecodeDatabase(std::string_view(file).substr(0, 10), database, error));
  // Ten bytes don't even fill the header, so anything found here would be left over from the first
  // decode into the same object.
  EXPECT_TRUE(database.m_records.empty());
  EXPECT_TRUE(database.m_buckets.empty());
}

// How far a reader of a stream reads: the header tells, once it is there.
TEST(DatabaseDecoder, TheLargestFileAHeaderAllows) {
  std::string header(78, '\0');
  const auto largest = [&header] {
    return LargestFileFor({reinterpret_cast<const std::uint8_t*>(header.data()), header.size()});
  };
  EXPECT_EQ(std::nullopt, LargestFileFor({}));
  EXPECT_EQ(80u, largest());  // no record
  header[77] = 1;             // the catalogue alone, from offset 88
  EXPECT_EQ(std::nullopt, largest());
  header += std::string("\0\0\0\x58\0\0\0\0", 8);
  // 65,535 blocks of 30 bytes, 255 x 255 letters and 65,535 placements.
  EXPECT_EQ(88u + 158 + 65535ull * (30 + 65025 + 4 * 65535), largest());
  header[77] = 2;  // a bucket behind it, from 1,000
  header += std::string("\0\0\x03\xE8\0\0\0\x01", 8);
  EXPECT_EQ(1000u + 4 + 65535 * 512 + 1, largest());
}
