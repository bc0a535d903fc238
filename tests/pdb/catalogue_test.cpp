/*
 * Converts small sources and checks the bytes of record 0, the catalogue, and of the word buckets
 * behind it. Most tests convert in memory and take the file from the result; the one about titles
 * converts on disk, since there the file's name is what matters. Record 0 starts at 80 + 8 *
 * records, so each offset used here depends on how many records the source yields: the catalogue
 * and one bucket for each length up to the longest word.
 */
#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"

namespace {

// Repeats one word, and repeats count: 300 times "ab" must give 012c, which is 300, yet only three
// records, as the length is 2.
std::string Words(int count, const std::string& word) {
  std::string lines = "#words\n";
  for (int i = 0; i < count; ++i) lines += word + "\n";
  return lines;
}

}  // namespace

TEST(Catalogue, HeaderAndRecordList) {
  struct Case {
    const char* name;
    std::string source;
    std::string counts;   // header bytes 6 to 9
    std::string records;  // header bytes 76 and 77
    std::size_t catalogueSize;
  };
  const Case cases[] = {
      {"one puzzle, no words", "#puzzle \"p\"\nAB\n#puzzle_end\n",
       "0001"
       "0000",
       "0001", 158 + 32},
      {"words of 3 and 5 letters", "#words\nabc\nabcde\n",
       "0000"
       "0002",
       "0006", 158},
      {"300 words", Words(300, "ab"),
       "0000"
       "012c",
       "0003", 158},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CMemoryConversion run = ConvertInMemory(dir, c.source);
    ASSERT_EQ(0, run.m_status) << c.name;
    const std::string file = run.Written("source.pdb");
    EXPECT_EQ("PXLT", file.substr(60, 4)) << c.name;
    EXPECT_EQ("TQRN", file.substr(64, 4)) << c.name;
    EXPECT_EQ(c.records, Hex(file.substr(76, 2))) << c.name;
    const std::size_t records = static_cast<unsigned char>(file[77]);
    const std::size_t start = 80 + 8 * records;
    // The first six bytes are the same in every row, even where a puzzle makes the catalogue 32
    // bytes longer.
    EXPECT_EQ(
        "010000000"
        "09e" +
            c.counts,
        Hex(file.substr(start, 10)))
        << c.name;
    EXPECT_EQ(std::string(20, '\0'), file.substr(start + 10, 20)) << c.name;
    EXPECT_EQ(std::string(128, '\0'), file.substr(start + 30, 128)) << c.name;
    // Record 1 (when there is one) starts right behind the catalogue.
    if (records > 1) {
      // Goes through unsigned char because a plain char may be negative and would fill the upper
      // bits of the sum. With six records the entry at 86 must read 128 + 158 = 286, or 00 00 01
      // 1e.
      const auto byte = [&file](std::size_t at) {
        return std::size_t{static_cast<unsigned char>(file[at])};
      };
      EXPECT_EQ(start + c.catalogueSize, byte(86) << 24 | byte(87) << 16 | byte(88) << 8 | byte(89))
          << c.name;
    }
  }
}

TEST(Catalogue, EmptyBucketsFillTheGaps) {
  CScratchDir dir;
  const CMemoryConversion run = ConvertInMemory(dir, "#words\nabc\nabcde\n");
  ASSERT_EQ(0, run.m_status);
  const std::string file = run.Written("source.pdb");
  // 80 + 6 * 8 header bytes, 158 catalogue bytes; buckets 1, 2 and 4 empty.
  const std::string records = file.substr(128 + 158);
  // An empty bucket is five zero bytes; a used one here is four bytes, the word and three zeros,
  // so 10 for abc and 12 for abcde. The explicit lengths keep the zeros, at which a plain literal
  // would end.
  EXPECT_EQ(Hex(std::string(10, '\0') + FromHex("0001 0000") + std::string("abc\0\0", 5) +
                std::string("\0", 1) + std::string(5, '\0') + FromHex("0001 0000") +
                std::string("abcde\0\0\0", 8)),
            Hex(records));
}

TEST(Catalogue, InfoTextFillsItsField) {
  struct Case {
    std::string info;
    std::string field;
  };
  const Case cases[] = {
      {"Find the animals", "Find the animals" + std::string(112, '\0')},
      {std::string(127, 'i'), std::string(127, 'i') + '\0'},
      {std::string(200, 'i'), std::string(127, 'i') + '\0'},
      {"", std::string(128, '\0')},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    // The word "ab" makes three records, which puts the catalogue at 80 + 3 * 8 = 104.
    const CMemoryConversion run = ConvertInMemory(dir, "#Info \"" + c.info + "\"\n#words\nab\n");
    ASSERT_EQ(0, run.m_status);
    EXPECT_EQ(Hex(c.field), Hex(run.Written("source.pdb").substr(104 + 30, 128))) << c.info;
  }
}

TEST(Catalogue, LastTitleAndInfoWin) {
  CScratchDir dir;
  // On disk: only the last title names a file.
  ASSERT_EQ(0,
            Convert(dir, "#title \"One\"\n#Info \"a\"\n#title \"Two\"\n#Info \"b\"\n#words\nab\n")
                .m_status);
  const std::string file = dir.Read("Two.pdb");
  // Stops here if there is no such file, as substr throws when it starts past the end of a short
  // text.
  ASSERT_NE("<missing>", file);
  EXPECT_EQ(std::string("Two\0", 4), file.substr(0, 4));
  EXPECT_EQ(std::string("b\0", 2), file.substr(104 + 30, 2));
  EXPECT_EQ((std::vector<std::string>{"Two.pdb", "source.txt"}), dir.List());
}
