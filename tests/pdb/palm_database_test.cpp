#include "pdb/palm_database.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/scratch_dir.h"

namespace {

std::unique_ptr<CRecord> Buffer(std::size_t size, std::uint8_t fill = 0) {
  return std::make_unique<CRecord>(CByteArray(size, fill));
}

}  // namespace

TEST(PalmDatabase, OneRecordOfCatalogueSize) {
  CPalmDatabase database;
  database.SetRecord(0, Buffer(158));
  const CByteArray header = database.BuildHeader();
  ASSERT_EQ(88u, header.size());
  EXPECT_EQ("0001", Hex(Bytes(header).substr(76, 2)));
  EXPECT_EQ("0000005800000000", Hex(Bytes(header).substr(78, 8)));
  EXPECT_EQ("0000", Hex(Bytes(header).substr(86, 2)));
}

TEST(PalmDatabase, DefaultsAndFixedFields) {
  CPalmDatabase database;
  const std::string header = Bytes(database.BuildHeader());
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
  EXPECT_EQ("0000", header.substr(60, 4));
  EXPECT_EQ("TMPD", header.substr(64, 4));
  EXPECT_EQ(std::string(12, '\0'), header.substr(68, 12));
}

TEST(PalmDatabase, RecordOffsetsFollowTheRecordSizes) {
  CPalmDatabase database;
  const std::size_t sizes[] = {158, 5, 5, 12};
  for (std::size_t i = 0; i < 4; ++i) database.SetRecord(i, Buffer(sizes[i]));
  const std::string header = Bytes(database.BuildHeader());
  ASSERT_EQ(112u, header.size());
  EXPECT_EQ(
      "0000007000000000"
      "0000010e00000001"
      "0000011300000002"
      "0000011800000003",
      Hex(header.substr(78, 32)));
}

TEST(PalmDatabase, UniqueIdIsTheIndexInThreeBytes) {
  CPalmDatabase database;
  for (std::size_t i = 0; i <= 300; ++i) database.SetRecord(i, Buffer(1));
  const std::string header = Bytes(database.BuildHeader());
  EXPECT_EQ("00012c", Hex(header.substr(78 + 8 * 300 + 5, 3)));
}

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
    EXPECT_EQ(c.field, Bytes(database.BuildHeader()).substr(0, 32)) << c.name;
  }
}

TEST(PalmDatabase, SetRecordGrowsAndReplaces) {
  CPalmDatabase database;
  database.SetRecord(5, Buffer(3));
  EXPECT_EQ(6u, database.RecordCount());
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(nullptr, database.Record(i));
  database.SetRecord(5, Buffer(7));
  ASSERT_NE(nullptr, database.Record(5));
  EXPECT_EQ(7u, database.Record(5)->size());
  EXPECT_EQ(nullptr, database.Record(6));
}

TEST(PalmDatabase, WritesRecordsOfManyPiecesInOrder) {
  CScratchDir dir;
  CPalmDatabase database;
  std::string expected;
  // More pieces than one gathered write of the system takes.
  for (std::size_t i = 0; i < 3000; ++i) {
    auto record = std::make_unique<CRecord>();
    const std::size_t size = 1 + i % 700;
    std::uint8_t* out = record->Extend(size);
    for (std::size_t j = 0; j < size; ++j) {
      out[j] = static_cast<std::uint8_t>(i + j);
      expected.push_back(static_cast<char>(out[j]));
    }
    database.SetRecord(i, std::move(record));
  }
  database.Write("many");
  const std::string file = dir.Read("many.pdb");
  const std::string header = Bytes(database.BuildHeader());
  ASSERT_EQ(header.size() + expected.size(), file.size());
  EXPECT_EQ(header, file.substr(0, header.size()));
  EXPECT_EQ(expected, file.substr(header.size()));
}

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
  database.SetRecord(0, Buffer(4, 0xAB));
  database.Write("words");
  const std::string file = dir.Read("words.pdb");
  ASSERT_EQ(92u, file.size());
  EXPECT_EQ(Bytes(database.BuildHeader()), file.substr(0, 88));
  EXPECT_EQ(std::string(4, '\xAB'), file.substr(88));
  EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List());
}

TEST(PalmDatabase, WriteIntoAMissingDirectoryThrowsAndLeavesNothing) {
  CScratchDir dir;
  CPalmDatabase database;
  try {
    database.Write("missing/words");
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
