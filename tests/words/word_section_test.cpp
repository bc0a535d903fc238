/*
 * Converts small word lists in memory and compares the records written with bytes spelled out by
 * hand. Words are filed by length, so record 3 holds the three-byte words in source order. A
 * record is a two-byte entry count, high byte first, two zero bytes, each entry as word, zero,
 * text, zero, and a closing zero.
 */
#include <gtest/gtest.h>

#include "app/converter.h"
#include "support/bytes.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"
#include "words/word_cleanup.h"

TEST(WordSection, EntriesAndBuckets) {
  CScratchDir dir;
  // Six lines give entries; the comment and the blank line give none. A word without a TAB and one
  // with nothing after it both get an empty text.
  const std::string source =
      "#words\n"
      "dog\ta loyal pet\n"
      "cat\n"
      "owl\t\n"
      "emu\t  spaced  \tand tabbed  \n"
      "ox\ttwo\n"
      "; comment among the words\n"
      "\n"
      "#title \"not a directive here\"\n";
  const CMemoryConversion run = ConvertInMemory(dir, source);
  ASSERT_EQ(0, run.m_status);
  const std::string file = run.Written();
  EXPECT_EQ(
      "0001"
      "0000" +
          Hex("ox") + "00" + Hex("two") +
          "00"
          "00",
      Hex(RecordOf(file, 2)));
  EXPECT_EQ(
      "0004"
      "0000" +
          Hex(std::string("dog\0a loyal pet\0", 16)) + Hex(std::string("cat\0\0owl\0\0", 10)) +
          Hex(std::string("emu\0  spaced  \tand tabbed  \0", 28)) + "00",
      Hex(RecordOf(file, 3)));
  EXPECT_EQ(Hex(std::string("\0\x01\0\0#title \"not a directive here\"\0\0\0", 36)),
            Hex(RecordOf(file, 29)));
  // Words of lengths 2, 3 and 29 leave 1 and 4 to 28 empty.
  EXPECT_EQ("001e", Hex(file.substr(76, 2)));
  // An empty record still has its count, two zero bytes and closing zero: five bytes.
  for (std::size_t i : {1u, 4u, 17u, 28u}) EXPECT_EQ(std::string(5, '\0'), RecordOf(file, i)) << i;
  // Catalogue word count.
  EXPECT_EQ("0006", Hex(RecordOf(file, 0).substr(8, 2)));
}

TEST(WordSection, OptionsCleanTheWordsButNotTheTexts) {
  CScratchDir dir;
  // Cleaning shortens the word from 14 bytes to 12, and the cleaned length picks the record.
  const std::string source = "#words\nIce-Cream Cone\tSweet - Cold\n";
  const CMemoryConversion run = ConvertInMemory(dir, source, "-wl -rSM");
  ASSERT_EQ(0, run.m_status);
  EXPECT_EQ(Hex(std::string("\0\x01\0\0icecreamcone\0Sweet - Cold\0\0", 31)),
            Hex(RecordOf(run.Written("source.pdb"), 12)));
}

TEST(WordSection, EntryCountCarriesIntoItsHighByte) {
  CScratchDir dir;
  std::string source = "#words\n";
  // 256 is the smallest count that needs the high byte; each entry takes four bytes, "ab" and two
  // zeros.
  for (int i = 0; i < 256; ++i) source += "ab\n";
  const CMemoryConversion run = ConvertInMemory(dir, source);
  ASSERT_EQ(0, run.m_status);
  const std::string file = run.Written();
  EXPECT_EQ("0100", Hex(RecordOf(file, 2).substr(0, 2)));
  EXPECT_EQ(5u + 256u * 4u, RecordOf(file, 2).size());
  EXPECT_EQ("0100", Hex(RecordOf(file, 0).substr(8, 2)));
}

// Duplicates are neither merged nor dropped: two entries of 7 bytes and 5 bytes around them make
// 19.
TEST(WordSection, RepeatedLinesEachGiveAnEntry) {
  CScratchDir dir;
  const CMemoryConversion run = ConvertInMemory(dir, "#words\nyak\tox\nyak\tox\n");
  ASSERT_EQ(0, run.m_status);
  EXPECT_EQ(Hex(std::string("\0\x02\0\0yak\0ox\0yak\0ox\0\0", 19)),
            Hex(RecordOf(run.Written("source.pdb"), 3)));
}
