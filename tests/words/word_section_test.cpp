#include <gtest/gtest.h>

#include "app/converter.h"
#include "support/bytes.h"
#include "support/conversion.h"
#include "words/word_cleanup.h"


TEST(WordCleanup, Order) {
  struct Case {
    std::string part;
    CCaseMode mode;
    std::string strip;
    std::string word;
  };
  const Case cases[] = {
      {"  dog  ", CCaseMode::kKeep, "", "dog"},
      {"\x01\t dog\x1F", CCaseMode::kKeep, "", "dog"},
      {"ice cream", CCaseMode::kKeep, "", "ice cream"},
      {"ice cream", CCaseMode::kKeep, " ", "icecream"},
      {"ab-cd", CCaseMode::kKeep, "-", "abcd"},
      // Removal comes last and is not followed by another trim.
      {"ab -", CCaseMode::kKeep, "-", "ab "},
      {"- ab", CCaseMode::kKeep, "-", " ab"},
      // Case first, then removal: a lower-case letter in the strip set
      // removes nothing once the word is upper-cased.
      {"abc", CCaseMode::kUpper, "b", "ABC"},
      {"ABC", CCaseMode::kLower, "B", "abc"},
      {"AbC", CCaseMode::kLower, "b", "ac"},
      {"Dog", CCaseMode::kKeep, "", "Dog"},
      // Letters above ASCII change case too, when Palm Latin has both.
      {"caf\xE9", CCaseMode::kUpper, "", "CAF\xC9"},
      {"\xC9" "clair ", CCaseMode::kLower, "", "\xE9" "clair"},
      {"stra\xDF" "e", CCaseMode::kUpper, "", "STRA\xDF" "E"},
      {"x\ty", CCaseMode::kKeep, "\t", "xy"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.word, CleanWord(c.part, c.mode, c.strip)) << c.part;
}

TEST(WordSection, EntriesAndBuckets) {
  CScratchDir dir;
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
  ASSERT_EQ(0, Convert(dir, source).m_status);
  const std::string file = dir.Read("source.pdb");
  EXPECT_EQ("0001" "0000" + Hex("ox") + "00" + Hex("two") + "00" "00", Hex(RecordOf(file, 2)));
  EXPECT_EQ("0004" "0000" + Hex(std::string("dog\0a loyal pet\0", 16)) +
                Hex(std::string("cat\0\0owl\0\0", 10)) +
                Hex(std::string("emu\0  spaced  \tand tabbed  \0", 28)) + "00",
            Hex(RecordOf(file, 3)));
  EXPECT_EQ(Hex(std::string("\0\x01\0\0#title \"not a directive here\"\0\0\0", 36)),
            Hex(RecordOf(file, 29)));
  // Words of lengths 2, 3 and 29 leave 1 and 4 to 28 empty.
  EXPECT_EQ("001e", Hex(file.substr(76, 2)));
  for (std::size_t i : {1u, 4u, 17u, 28u})
    EXPECT_EQ(std::string(5, '\0'), RecordOf(file, i)) << i;
  // Catalogue word count.
  EXPECT_EQ("0006", Hex(RecordOf(file, 0).substr(8, 2)));
}

TEST(WordSection, OptionsCleanTheWordsButNotTheTexts) {
  CScratchDir dir;
  const std::string source = "#words\nIce-Cream Cone\tSweet - Cold\n";
  ASSERT_EQ(0, Convert(dir, source, "-wl -rSM").m_status);
  EXPECT_EQ(Hex(std::string("\0\x01\0\0icecreamcone\0Sweet - Cold\0\0", 31)),
            Hex(RecordOf(dir.Read("source.pdb"), 12)));
}

TEST(WordSection, EntryCountCarriesIntoItsHighByte) {
  CScratchDir dir;
  std::string source = "#words\n";
  for (int i = 0; i < 256; ++i) source += "ab\n";
  ASSERT_EQ(0, Convert(dir, source).m_status);
  const std::string file = dir.Read("source.pdb");
  EXPECT_EQ("0100", Hex(RecordOf(file, 2).substr(0, 2)));
  EXPECT_EQ(5u + 256u * 4u, RecordOf(file, 2).size());
  EXPECT_EQ("0100", Hex(RecordOf(file, 0).substr(8, 2)));
}

TEST(WordSection, RepeatedLinesEachGiveAnEntry) {
  CScratchDir dir;
  ASSERT_EQ(0, Convert(dir, "#words\nyak\tox\nyak\tox\n").m_status);
  EXPECT_EQ(Hex(std::string("\0\x02\0\0yak\0ox\0yak\0ox\0\0", 19)),
            Hex(RecordOf(dir.Read("source.pdb"), 3)));
}

TEST(WordCleanup, SharesTheWordPartOrReusesItsScratch) {
  std::string scratch;
  const std::string part = "  dog \t";
  // Nothing to convert or remove: the word is a view of the part itself.
  const std::string_view kept = CleanWord(part, CCaseMode::kKeep, "", scratch);
  EXPECT_EQ("dog", kept);
  EXPECT_EQ(part.data() + 2, kept.data());
  // A long word, then a short one in the same scratch: nothing of the
  // first may show in the second.
  EXPECT_EQ("ELEPHANT", CleanWord("elephant", CCaseMode::kUpper, "", scratch));
  EXPECT_EQ("OX", CleanWord(" ox ", CCaseMode::kUpper, "", scratch));
  EXPECT_EQ("ct", CleanWord("cat", CCaseMode::kKeep, "a", scratch));
  EXPECT_EQ("", CleanWord("aaa", CCaseMode::kKeep, "a", scratch));
}
