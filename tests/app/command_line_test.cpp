#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/converter.h"
#include "support/scratch_dir.h"

namespace {

struct CParsed {
  bool m_valid;
  std::string m_path;
  std::string m_title;
  bool m_silent;
  CCaseMode m_case;
  std::string m_strip;
};

CParsed Parse(const std::string& commandLine) {
  CRecordingConsole console;
  CConverter converter(console);
  const bool valid = converter.ParseCommandLine(commandLine);
  if (valid) converter.CutTitleExtension();
  return {valid, converter.m_sourcePath, converter.m_title, converter.m_silent,
          converter.m_caseMode, converter.m_stripSet};
}

constexpr auto kKeep = CCaseMode::kKeep;
constexpr auto kLower = CCaseMode::kLower;
constexpr auto kUpper = CCaseMode::kUpper;

}  // namespace

TEST(CommandLine, Grammar) {
  struct Case {
    std::string line;
    std::string path;
    std::string title;
    bool silent;
    CCaseMode caseMode;
    std::string strip;
  };
  const Case cases[] = {
      {"", "plexary.txt", "plexary", false, kKeep, ""},
      {"\"My Words.txt\" -s -wu -rSM.", "My Words.txt", "My Words", true, kUpper, " -."},
      {"words.txt/s/wl", "words.txt/s/wl", "words", false, kKeep, ""},
      {"-s animals.txt", "-s", "-s", false, kKeep, ""},
      {"words.txt -x -R -S -W", "words.txt", "words", false, kKeep, ""},
      {"words.txt -silent -wupper -wlower", "words.txt", "words", true, kLower, ""},
      {"\"a b.txt", "a b.txt", "a b", false, kKeep, ""},
      {"\"a.txt\"-s", "a.txt", "a", true, kKeep, ""},
      {"  \t words.txt", "words.txt", "words", false, kKeep, ""},
      {"   ", "", "", false, kKeep, ""},
      {"tab\tname.txt -s", "tab\tname.txt", "tab\tname", true, kKeep, ""},
      {"w.txt /r-. s", "w.txt", "w", true, kKeep, ""},
      {"w.txt -rab -r", "w.txt", "w", false, kKeep, ""},
      {"w.txt -r\tx", "w.txt", "w", false, kKeep, "\tx"},
      {"w.txt rxy", "w.txt", "w", false, kKeep, "xy"},
      {"data.TXT", "data.TXT", "data", false, kKeep, ""},
      {"data.Txt", "data.Txt", "data.Txt", false, kKeep, ""},
      {"x.TXT.txt", "x.TXT.txt", "x.TXT", false, kKeep, ""},
      {"a.txt.bak", "a.txt.bak", "a", false, kKeep, ""},
      {"old.txt/new.txt", "old.txt/new.txt", "old", false, kKeep, ""},
      {"data/animals.txt", "data/animals.txt", "data/animals", false, kKeep, ""},
  };
  for (const auto& c : cases) {
    const CParsed parsed = Parse(c.line);
    EXPECT_TRUE(parsed.m_valid) << c.line;
    EXPECT_EQ(c.path, parsed.m_path) << c.line;
    EXPECT_EQ(c.title, parsed.m_title) << c.line;
    EXPECT_EQ(c.silent, parsed.m_silent) << c.line;
    EXPECT_EQ(c.caseMode, parsed.m_case) << c.line;
    EXPECT_EQ(c.strip, parsed.m_strip) << c.line;
  }
}

TEST(CommandLine, TitleIsCutTo79BytesBeforeTheExtension) {
  const std::string longName(100, 'n');
  EXPECT_EQ(std::string(79, 'n'), Parse(longName + ".txt").m_title);
  EXPECT_EQ(std::string(70, 'n'), Parse(std::string(70, 'n') + ".txt" + longName).m_title);
  // The cut looks only inside the first 79 bytes.
  EXPECT_EQ(std::string(75, 'n'), Parse(std::string(75, 'n') + ".txt").m_title);
  EXPECT_EQ(std::string(78, 'n') + ".", Parse(std::string(78, 'n') + ".txt").m_title);
}

TEST(CommandLine, InvalidCaseModifierStopsTheParse) {
  struct Case { std::string line; bool silent; };
  const Case cases[] = {
      {"words.txt -wx", false},
      {"words.txt -w u", false},
      {"words.txt -wx -s", false},
      {"words.txt -s -wx", true},
      {"-s words.txt", false},
  };
  for (const auto& c : cases) {
    CRecordingConsole console;
    CConverter converter(console);
    EXPECT_FALSE(converter.ParseCommandLine(c.line)) << c.line;
    EXPECT_EQ("Invalid character case modifier, use -wu[pper] or -wl[ower]!",
              converter.m_error) << c.line;
    EXPECT_EQ(c.silent, converter.m_silent) << c.line;
  }
}

TEST(CommandLine, ArgumentsJoinIntoOneLine) {
  struct Case { std::vector<const char*> arguments; std::string line; };
  const Case cases[] = {
      {{}, ""},
      {{"animals.txt"}, "\"animals.txt\""},
      {{"My Words.txt", "-s", "-wu"}, "\"My Words.txt\" -s -wu"},
      {{"-s", "animals.txt"}, "\"-s\" animals.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.line, JoinArguments(c.arguments)) << c.line;
}

TEST(CommandLine, OnlyASoleHelpOrVersionIsAnInformationRequest) {
  const std::vector<const char*> help = {"--help"};
  const std::vector<const char*> version = {"--version"};
  const std::vector<const char*> both = {"--help", "--version"};
  const std::vector<const char*> file = {"words.txt"};
  ASSERT_TRUE(InformationRequest(help).has_value());
  EXPECT_NE(std::string::npos, InformationRequest(help)->find("Usage: plexary"));
  ASSERT_TRUE(InformationRequest(version).has_value());
  EXPECT_EQ(0u, InformationRequest(version)->find("plexary "));
  EXPECT_FALSE(InformationRequest(both).has_value());
  EXPECT_FALSE(InformationRequest(file).has_value());
}
