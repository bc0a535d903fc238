/*
 * Checks the bytes of a database's header and the file that header and records make up together. A
 * record writer held in memory first announces the size of each record, from which the header's
 * offsets follow, and later puts the records' bytes into the output buffer. The header lengths
 * expected here are 78 bytes, 8 more for each record and 2 at the end. Tests that write a file
 * successfully build the header again from the same records and compare it with the start of the
 * file.
 */
#include "pdb/palm_database.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/scratch_dir.h"

namespace {

// Records held whole, each put out in one piece; `m_lie` makes record
// `m_lieAt` come out a byte short of the size it announces.
class CHeldRecords final : public CRecordWriter {
 public:
  void Add(std::string bytes) { m_records.push_back(std::move(bytes)); }
  std::size_t RecordCount() const override { return m_records.size(); }
  // Gives the full size even for the record that lies, so that the announced size and the bytes
  // put out disagree.
  std::uint64_t RecordSize(std::size_t index) const override { return m_records[index].size(); }
  void WriteRecord(std::size_t index, COutputBuffer& out) const override {
    const std::string& record = m_records[index];
    // The size is unsigned, so a record chosen to lie must hold at least one byte; taking 1 from 0
    // would wrap round.
    const std::size_t size = record.size() - (m_lie && index == m_lieAt ? 1 : 0);
    out.Put({reinterpret_cast<const std::uint8_t*>(record.data()), size});
  }
  bool m_lie = false;
  std::size_t m_lieAt = 0;

 private:
  std::vector<std::string> m_records;
};

}  // namespace

// The header takes 78 + 8 + 2 = 88 bytes, and the first record starts right behind it: 88 is 0x58,
// the offset in the entry at byte 78. The two bytes at 76 are the record count.
TEST(PalmDatabase, OneRecordOfCatalogueSize) {
  CPalmDatabase database;
  CHeldRecords records;
  records.Add(std::string(158, '\0'));
  const CByteArray header = database.BuildHeader(records);
  ASSERT_EQ(88u, header.size());
  EXPECT_EQ("0001", Hex(Bytes(header).substr(76, 2)));
  EXPECT_EQ("0000005800000000", Hex(Bytes(header).substr(78, 8)));
  EXPECT_EQ("0000", Hex(Bytes(header).substr(86, 2)));
}

// With no records the header is 78 + 2 = 80 bytes, and the name is the default one, 8 letters
// filled up with 24 zero bytes.
TEST(PalmDatabase, DefaultsAndFixedFields) {
  CPalmDatabase database;
  const std::string header = Bytes(database.BuildHeader(CHeldRecords()));
  ASSERT_EQ(80u, header.size());
  EXPECT_EQ(std::string("testname") + std::string(24, '\0'), header.substr(0, 32));
  EXPECT_EQ(
      "80000001"
      "b08823ad"
      "b08823ad"
      "b08823ad"
      "00000001"
      "0000000000000000",
      Hex(header.substr(32, 28)));
  // Compared as text and not through Hex: these are four '0' characters, unlike the zero bytes
  // that end the header.
  EXPECT_EQ("0000", header.substr(60, 4));
  EXPECT_EQ("TMPD", header.substr(64, 4));
  EXPECT_EQ(std::string(12, '\0'), header.substr(68, 12));
}

// Four entries make a header of 78 + 4 * 8 + 2 = 112 bytes, so the first offset is 0x70. Each
// further one adds the size before it: 112 + 158 = 270 (0x10e), then 275 (0x113) and 280 (0x118).
// The last record's size enters no offset.
TEST(PalmDatabase, RecordOffsetsFollowTheRecordSizes) {
  CPalmDatabase database;
  const std::size_t sizes[] = {158, 5, 5, 12};
  CHeldRecords records;
  for (const std::size_t size : sizes) records.Add(std::string(size, '\0'));
  const std::string header = Bytes(database.BuildHeader(records));
  ASSERT_EQ(112u, header.size());
  EXPECT_EQ(
      "0000007000000000"
      "0000010e00000001"
      "0000011300000002"
      "0000011800000003",
      Hex(header.substr(78, 32)));
}

// The loop includes 300, as index 300 is the first round one past what a single byte holds: 300 is
// 0x00012c. The 5 skips the entry's four offset bytes and the byte after them.
TEST(PalmDatabase, UniqueIdIsTheIndexInThreeBytes) {
  CPalmDatabase database;
  CHeldRecords records;
  for (std::size_t i = 0; i <= 300; ++i) records.Add("r");
  const std::string header = Bytes(database.BuildHeader(records));
  EXPECT_EQ("00012c", Hex(header.substr(78 + 8 * 300 + 5, 3)));
}

// At most 31 characters are kept, so the field's last byte stays zero. An empty name replaces the
// default and leaves 32 zero bytes.
TEST(PalmDatabase, NameFieldIsCutAndPadded) {
  struct Case {
    std::string name;
    std::string field;
  };
  const Case cases[] = {
      {"", std::string(32, '\0')},
      {std::string(31, 'n'), std::string(31, 'n') + '\0'},
      {std::string(40, 'n'), std::string(31, 'n') + '\0'},
  };
  for (const auto& c : cases) {
    CPalmDatabase database;
    database.SetName(c.name);
    EXPECT_EQ(c.field, Bytes(database.BuildHeader(CHeldRecords())).substr(0, 32)) << c.name;
  }
}

TEST(PalmDatabase, WritesRecordsOfManyPiecesInOrder) {
  CScratchDir dir;
  CPalmDatabase database;
  CHeldRecords records;
  std::string expected;
  // Pieces from a byte to more than the output buffer holds, so that the
  // records cross the buffer's end and some pass by it.
  for (std::size_t i = 0; i < 3000; ++i) {
    // Records 999, 1999 and 2999 are larger than the whole buffer; the others run from 1 to 700
    // bytes.
    const std::size_t size = i % 1000 == 999 ? COutputBuffer::kCapacity + i : 1 + i % 700;
    std::string record(size, '\0');
    // Neighbouring records start with different bytes, so swapped ones would show.
    for (std::size_t j = 0; j < size; ++j) record[j] = static_cast<char>(i + j);
    expected += record;
    records.Add(std::move(record));
  }
  {
    // The inner block ends the output object's life before the file is read back.
    CFileOutput file;
    database.Write("many", records, file);
  }
  const std::string file = dir.Read("many.pdb");
  const std::string header = Bytes(database.BuildHeader(records));
  ASSERT_EQ(header.size() + expected.size(), file.size());
  EXPECT_EQ(header, file.substr(0, header.size()));
  EXPECT_TRUE(expected == file.substr(header.size()));
}

// A record shorter than its entry says would shift every record behind it:
// the file must not be written at all, nor an older one replaced.
TEST(PalmDatabase, ARecordOfAnotherSizeThanAnnouncedWritesNothing) {
  // Tries the first, a middle and the last record; the last has no record behind it to be shifted.
  for (const std::size_t lieAt : {0u, 1u, 2u}) {
    CScratchDir dir;
    dir.Write("words.pdb", "older");
    CHeldRecords records;
    for (int i = 0; i < 3; ++i) records.Add(std::string(10, 'r'));
    records.m_lie = true;
    records.m_lieAt = lieAt;
    try {
      {
        // An exception leaves this block first, so the output object is gone before the handler
        // and the directory checks run.
        CFileOutput file;
        CPalmDatabase().Write("words", records, file);
      }
      ADD_FAILURE() << "no failure raised for record " << lieAt;
    } catch (const std::exception& failure) {
      EXPECT_EQ("Record " + std::to_string(lieAt) +
                    " came out at 9 bytes instead of the 10 its entry gives; nothing was written.",
                failure.what());
    }
    EXPECT_EQ("older", dir.Read("words.pdb")) << lieAt;
    // The listing would also show a temporary file left behind.
    EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List()) << lieAt;
  }
}

// A title with .pdb or .PDB in it stays as it is, even where more follows, as in my.pdbx. The
// mixed case .Pdb does not count, and a directory in front is kept.
TEST(PalmDatabase, FileNameRule) {
  struct Case {
    const char* title;
    const char* file;
  };
  const Case cases[] = {
      {"words", "words.pdb"},         {"words.pdb", "words.pdb"}, {"WORDS.PDB", "WORDS.PDB"},
      {"words.Pdb", "words.Pdb.pdb"}, {"my.pdbx", "my.pdbx"},     {"", ".pdb"},
      {"dir/words", "dir/words.pdb"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.file, CPalmDatabase::FileNameFor(c.title)) << c.title;
}

TEST(PalmDatabase, WriteReplacesAnExistingFileWhole) {
  CScratchDir dir;
  dir.Write("words.pdb", std::string(1000, 'x'));
  CPalmDatabase database;
  CHeldRecords records;
  records.Add(std::string(4, '\xAB'));
  {
    CFileOutput file;
    database.Write("words", records, file);
  }
  const std::string file = dir.Read("words.pdb");
  // The new file is 88 + 4 = 92 bytes; writing over the old one without cutting it would leave
  // 1000.
  ASSERT_EQ(92u, file.size());
  EXPECT_EQ(Bytes(database.BuildHeader(records)), file.substr(0, 88));
  EXPECT_EQ(std::string(4, '\xAB'), file.substr(88));
  EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List());
}

TEST(PalmDatabase, WriteIntoAMissingDirectoryThrowsAndLeavesNothing) {
  CScratchDir dir;
  CPalmDatabase database;
  // Declared outside the try block, so the directory must be empty at the end even while this
  // object still lives.
  CFileOutput file;
  try {
    database.Write("missing/words", CHeldRecords(), file);
    FAIL() << "no failure raised";
  } catch (const std::exception& failure) {
    const std::string message = failure.what();
    const std::string expected = "Couldn't create the output file \"missing/words.pdb\": ";
#ifdef _WIN32
    // The reason is the system's own text, which differs even between
    // Windows versions and wine.
    EXPECT_EQ(expected, message.substr(0, expected.size()));
    EXPECT_GT(message.size(), expected.size());
#else
    EXPECT_EQ(expected + "No such file or directory", message);
#endif
  }
  EXPECT_TRUE(dir.List().empty());
}
