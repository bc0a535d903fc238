/*
 * Pins down how a command line becomes a source path, a title, options, warnings and the words
 * behind the path, and when it asks for help or version text instead. Two forms are covered: one
 * string, which the parser splits itself at blanks and quotes, and a list of arguments, whose
 * first element is the path unsplit. The table-driven tests stream the row's input into each
 * failure message, so a failing row can be told from its neighbours. No state passes from test to
 * test, but the last one sets up entries on disk, since what a bare word means can depend on them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// The part of a parse that the Grammar rows compare, flattened. Parse fills it by position, so the
// order of the fields has to match its return statement: swapping the two strings m_path and
// m_title here would still compile and exchange their values.
struct CParsed {
  bool m_valid;
  std::string m_path;
  std::string m_title;
  bool m_silent;
  CCaseMode m_case;
  std::string m_strip;
};

// Reduces the error text to m_valid, which is true when the text is empty. The result holds
// strings of its own, so it outlives the local `parsed` that `options` refers to.
CParsed Parse(const std::string& commandLine) {
  const CCommandLine parsed = ParseCommandLine(commandLine);
  const COptions& options = parsed.m_options;
  return {parsed.m_error.empty(), options.m_sourcePath, options.m_title,
          options.m_silent,       options.m_caseMode,   options.m_stripSet};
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
  // The path runs to the first blank, or to the closing quote, which may be missing; a slash or an
  // inner TAB does not end it. In an -r set, S stands for a blank and M for a minus, so -rSM.
  // gives " -.". A minus cannot be written as itself, as it starts the next option: /r-. leaves
  // the set empty. A later -r replaces an earlier one, and likewise for -w. The title ends at the
  // first .txt, and .TXT counts only where no .txt is found: x.TXT.txt gives x.TXT.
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
    // Holds for every row, also those with unknown options such as -x or -W: these are no error,
    // and the options around them still count.
    EXPECT_TRUE(parsed.m_valid) << c.line;
    EXPECT_EQ(c.path, parsed.m_path) << c.line;
    EXPECT_EQ(c.title, parsed.m_title) << c.line;
    EXPECT_EQ(c.silent, parsed.m_silent) << c.line;
    EXPECT_EQ(c.caseMode, parsed.m_case) << c.line;
    EXPECT_EQ(c.strip, parsed.m_strip) << c.line;
  }
}

// The cut to 79 bytes comes first and the search for the extension second, so an extension that
// the cut removes or splits is not recognized.
TEST(CommandLine, TitleIsCutTo79BytesBeforeTheExtension) {
  const std::string longName(100, 'n');
  EXPECT_EQ(std::string(79, 'n'), Parse(longName + ".txt").m_title);
  // Here the name is longer than 79 bytes as a whole, but .txt takes bytes 70 to 73, inside the
  // cut, so the title still ends in front of it.
  EXPECT_EQ(std::string(70, 'n'), Parse(std::string(70, 'n') + ".txt" + longName).m_title);
  // The cut looks only inside the first 79 bytes.
  EXPECT_EQ(std::string(75, 'n'), Parse(std::string(75, 'n') + ".txt").m_title);
  // 78 letters and the dot fill the 79 bytes. What is left of the extension is a lone dot, which
  // is not taken off.
  EXPECT_EQ(std::string(78, 'n') + ".", Parse(std::string(78, 'n') + ".txt").m_title);
}

TEST(CommandLine, InvalidCaseModifierStopsTheParse) {
  struct Case {
    std::string line;
    bool silent;
  };
  // The parse keeps what it read before the fault and reads nothing after it: -s in front of -wx
  // sets silent, -s behind it does not. The modifier must follow the w directly, so "-w u" is as
  // wrong as -wx.
  const Case cases[] = {
      {"words.txt -wx", false},
      {"words.txt -w u", false},
      {"words.txt -wx -s", false},
      {"words.txt -s -wx", true},
  };
  for (const auto& c : cases) {
    const CCommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ("Invalid character case modifier, use -wu[pper] or -wl[ower]!", parsed.m_error)
        << c.line;
    EXPECT_EQ(c.silent, parsed.m_options.m_silent) << c.line;
  }
}

// Separate arguments never go through the quoted grammar: the first is the
// path as it stands, whatever it holds, and the rest are the options.
TEST(CommandLine, FirstArgumentIsThePathExactly) {
  struct Case {
    std::vector<const char*> arguments;
    std::string path;
    std::string title;
    bool silent;
    CCaseMode caseMode;
    std::string strip;
  };
  // Quotes in the first argument are ordinary characters and stay in path and title. A later
  // argument is still split at blanks, so "-s -wl" sets two options, and an empty one is passed
  // over. No argument at all gives the default plexary.txt, while an empty first argument is an
  // empty path.
  const Case cases[] = {
      {{}, "plexary.txt", "plexary", false, kKeep, ""},
      {{"animals.txt"}, "animals.txt", "animals", false, kKeep, ""},
      {{"a\"b.txt"}, "a\"b.txt", "a\"b", false, kKeep, ""},
      {{"\"a b.txt\""}, "\"a b.txt\"", "\"a b", false, kKeep, ""},
      {{"My Words.txt", "-s", "-wu", "-rSM."}, "My Words.txt", "My Words", true, kUpper, " -."},
      {{"-s", "animals.txt"}, "-s", "-s", false, kKeep, ""},
      {{" lead.txt"}, " lead.txt", " lead", false, kKeep, ""},
      {{"w.txt", "-s -wl"}, "w.txt", "w", true, kLower, ""},
      {{"w.txt", "", "s"}, "w.txt", "w", true, kKeep, ""},
      {{""}, "", "", false, kKeep, ""},
  };
  for (const auto& c : cases) {
    const CCommandLine parsed = ParseArguments(c.arguments);
    // The first row has no arguments, so there is no element 0 to name it by.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ("", parsed.m_error) << shown;
    EXPECT_EQ(c.path, parsed.m_options.m_sourcePath) << shown;
    EXPECT_EQ(c.title, parsed.m_options.m_title) << shown;
    EXPECT_EQ(c.silent, parsed.m_options.m_silent) << shown;
    EXPECT_EQ(c.caseMode, parsed.m_options.m_caseMode) << shown;
    EXPECT_EQ(c.strip, parsed.m_options.m_stripSet) << shown;
  }
  const std::vector<const char*> badCase = {"w.txt", "-s", "-wx"};
  EXPECT_EQ("Invalid character case modifier, use -wu[pper] or -wl[ower]!",
            ParseArguments(badCase).m_error);
}

// A title from a path typed in UTF-8 keeps whole characters: 40 two-byte
// letters are 80 bytes, so the 79-byte cut takes 39 of them.
TEST(CommandLine, TitleCutKeepsWholeUtf8Characters) {
  std::string letters;
  for (int i = 0; i < 40; ++i) letters += "\xC3\xA9";
  EXPECT_EQ(letters.substr(0, 78), Parse(letters + ".txt").m_title);
  // Three-byte characters: 26 fit in 78 bytes, the 27th would need 81.
  std::string suits;
  // Thirty of them make 90 bytes, so the cut falls inside the name and the .txt behind it plays no
  // part.
  for (int i = 0; i < 30; ++i) suits += "\xE2\x99\xA5";
  EXPECT_EQ(suits.substr(0, 78), Parse(suits + ".txt").m_title);
  // A path that is not UTF-8 is cut by bytes, as it always was.
  EXPECT_EQ(std::string(79, '\xE9'), Parse(std::string(90, '\xE9')).m_title);
}

TEST(CommandLine, OnlyASoleHelpOrVersionIsAnInformationRequest) {
  const std::vector<const char*> version = {"--version"};
  // An assertion that ends the test on failure, since the next line dereferences the optional.
  ASSERT_TRUE(InformationRequest(version).has_value());
  // Position 0 means that the text begins with this, whatever version number follows.
  EXPECT_EQ(0u, InformationRequest(version)->find("plexary "));
  for (const char* help : {"--help", "-h", "-?", "/?"}) {
    const std::vector<const char*> arguments = {help};
    ASSERT_TRUE(InformationRequest(arguments).has_value()) << help;
    EXPECT_EQ(0u, InformationRequest(arguments)->find("Usage: plexary")) << help;
    // The one-string form, as Windows hands it over.
    EXPECT_EQ(InformationRequest(arguments), InformationRequest(std::string("  ") + help + " "))
        << help;
  }
  // A second argument, even another request, makes it a conversion. Case counts, so -H is no
  // request, and a question mark needs its - or / in front.
  const std::vector<std::vector<const char*>> conversions = {
      {"--help", "--version"}, {"words.txt"}, {"--help", "extra"}, {"-H"}, {"?"}};
  for (const auto& arguments : conversions)
    EXPECT_FALSE(InformationRequest(arguments).has_value()) << arguments[0];
  EXPECT_FALSE(InformationRequest("--help extra").has_value());
  EXPECT_FALSE(InformationRequest("").has_value());
}

// Enough to write a first source: the directives, the options, an example
// and where to read more.
TEST(CommandLine, HelpShowsHowToWriteASource) {
  const std::vector<const char*> help = {"--help"};
  const std::string usage = *InformationRequest(help);
  // The blanks at the end of "#puzzle " and "-s " matter: without the first, the text would pass
  // with "#puzzle_words" alone.
  for (const char* part :
       {"#title", "#Info", "#puzzle ", "#puzzle_words", "#puzzle_end", "#words", "-r<chars>", "-wu",
        "-wl", "-s ", "--check", "Example:", "README.md", "FILE:LINE: error: TEXT"})
    EXPECT_NE(std::string::npos, usage.find(part)) << part;
}

// An option the grammar does not know is ignored, as it always was, but
// said so; a word that begins with "--" is one long option.
TEST(CommandLine, UnknownOptionsAreWarnedAbout) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<std::string> warnings;
    bool check;
    std::string strip;
  };
  // Each warning quotes the option as written, in the order given. In "-s-x" the second minus
  // starts a new option, so -s is taken and only "-x" is reported. Letters behind a known -s or
  // -wu, as in -silent and -wupper, bring no warning. Behind a path, --help is merely an unknown
  // option.
  const Case cases[] = {
      {{"w.txt", "-WU"}, {"Unknown option \"-WU\" ignored."}, false, ""},
      {{"w.txt", "-x", "/R", "S"},
       {"Unknown option \"-x\" ignored.", "Unknown option \"/R\" ignored.",
        "Unknown option \"S\" ignored."},
       false,
       ""},
      {{"w.txt", "--dry-run"}, {"Unknown option \"--dry-run\" ignored."}, false, ""},
      {{"w.txt", "--help"}, {"Unknown option \"--help\" ignored."}, false, ""},
      {{"w.txt", "--check"}, {}, true, ""},
      {{"w.txt", "-rab", "--check", "-s"}, {}, true, "ab"},
      {{"w.txt", "-s-x"}, {"Unknown option \"-x\" ignored."}, false, ""},
      {{"w.txt", "-check"}, {"Unknown option \"-check\" ignored."}, false, ""},
      {{"w.txt", "-silent", "-wupper", "-rSM"}, {}, false, " -"},
  };
  for (const auto& c : cases) {
    const CCommandLine parsed = ParseArguments(c.arguments);
    EXPECT_EQ("", parsed.m_error) << c.arguments[1];
    EXPECT_EQ(c.warnings, parsed.m_warnings) << c.arguments[1];
    EXPECT_EQ(c.check, parsed.m_options.m_check) << c.arguments[1];
    EXPECT_EQ(c.strip, parsed.m_options.m_stripSet) << c.arguments[1];
  }
  EXPECT_EQ(std::vector<std::string>{"Unknown option \"-WU\" ignored."},
            ParseCommandLine("\"a b.txt\" -WU --check").m_warnings);
  EXPECT_TRUE(ParseCommandLine("\"a b.txt\" -WU --check").m_options.m_check);
}

// The words behind the path, which a run checks for a second source.
TEST(CommandLine, WordsBehindThePath) {
  // The list holds options as well as names. The extra parentheses are for the preprocessor, which
  // would otherwise split the macro's arguments at the comma inside the braces.
  EXPECT_EQ((std::vector<std::string>{"recipes.txt", "-s"}),
            ParseCommandLine("kitchen.txt recipes.txt -s").m_words);
  // Quotes are taken off, a blank inside them does not split the word, and the two blanks before
  // -wu add no empty word.
  EXPECT_EQ((std::vector<std::string>{"my recipes.txt", "-wu"}),
            ParseCommandLine("\"kitchen.txt\" \"my recipes.txt\"  -wu").m_words);
  const std::vector<const char*> arguments = {"kitchen.txt", "my recipes.txt", "-s"};
  EXPECT_EQ((std::vector<std::string>{"my recipes.txt", "-s"}), ParseArguments(arguments).m_words);
  EXPECT_TRUE(ParseCommandLine("kitchen.txt").m_words.empty());
}

// The Windows program has its command line in one string.
TEST(CommandLine, AOneStringLineAsksForInformationTheSameWay) {
  const std::vector<const char*> help = {"--help"};
  const std::vector<const char*> version = {"--version"};
  // The expected texts come from the list form, so this checks that both forms agree without
  // repeating any wording. That the list form gives a text at all is asserted in
  // OnlyASoleHelpOrVersionIsAnInformationRequest.
  const struct {
    std::string_view m_line;
    std::optional<std::string> m_expected;
  } cases[] = {
      {"--help", InformationRequest(help)},
      {"  --version\t", InformationRequest(version)},
      {"--help words.txt", std::nullopt},
      {"words.txt --help", std::nullopt},
      // Quoted, it is still the one word --help.
      {"\"--help\"", InformationRequest(help)},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.m_expected, InformationRequest(c.m_line)) << c.m_line;
}

// A word behind the path that reads as a file's name sets no option, so it
// cannot turn a second source into options (spanish.txt into -s, rhymes.txt
// into -r with "hymes.txt"); a bare word that does not is options, as ever.
TEST(CommandLine, AWordThatLooksLikeAFileSetsNoOption) {
  CScratchDir dir;
  dir.Write("spanish.txt", "#words\nhola\n");
  // Gives the bare word s something on disk to name. The row with "s" then expects no option,
  // whereas the same word sets silent in the tests above, which create no such entry.
  std::filesystem::create_directory(dir.Path() / "s");
  struct Case {
    std::vector<const char*> arguments;
    bool silent;
    std::string stripSet;
    CCaseMode caseMode;
    std::vector<std::string> words;
  };
  // Only spanish.txt and s are created here; rhymes.txt, SCIENCE.TXT, ./x.txt and a/b count as
  // file names by their extension or slash alone. In the last row silent comes from -s, not from
  // the s of spanish.txt.
  const Case cases[] = {
      {{"w.txt", "spanish.txt"}, false, "", CCaseMode::kKeep, {"spanish.txt"}},
      {{"w.txt", "rhymes.txt"}, false, "", CCaseMode::kKeep, {"rhymes.txt"}},
      {{"w.txt", "SCIENCE.TXT"}, false, "", CCaseMode::kKeep, {"SCIENCE.TXT"}},
      {{"w.txt", "./x.txt"}, false, "", CCaseMode::kKeep, {"./x.txt"}},
      {{"w.txt", "a/b"}, false, "", CCaseMode::kKeep, {"a/b"}},
      {{"w.txt", "s"}, false, "", CCaseMode::kKeep, {"s"}},
      {{"-s", "words.txt"}, false, "", CCaseMode::kKeep, {"words.txt"}},
      // What is no file stays options: a bare word, or one with - or /.
      {{"w.txt", "wu"}, false, "", CCaseMode::kUpper, {"wu"}},
      {{"w.txt", "silent"}, true, "", CCaseMode::kKeep, {"silent"}},
      {{"w.txt", "-rhymes.txt"}, false, "hymes.txt", CCaseMode::kKeep, {"-rhymes.txt"}},
      {{"w.txt", "spanish.txt", "-s"}, true, "", CCaseMode::kKeep, {"spanish.txt", "-s"}},
  };
  for (const Case& c : cases) {
    const CCommandLine parsed = ParseArguments(c.arguments);
    const std::string label = c.arguments[1];
    EXPECT_EQ("", parsed.m_error) << label;
    // A word passed over as a file name is not reported as an unknown option either.
    EXPECT_TRUE(parsed.m_warnings.empty()) << label;
    EXPECT_EQ(c.silent, parsed.m_options.m_silent) << label;
    EXPECT_EQ(c.stripSet, parsed.m_options.m_stripSet) << label;
    EXPECT_EQ(c.caseMode, parsed.m_options.m_caseMode) << label;
    EXPECT_EQ(c.words, parsed.m_words) << label;
    // The one-string grammar of Windows reads them alike.
    std::string line;
    // Joined with single blanks and no quotes, so an argument with a blank in it would be split
    // differently here; the rows have none.
    for (const char* argument : c.arguments)
      line += std::string(line.empty() ? "" : " ") + argument;
    const CCommandLine fromLine = ParseCommandLine(line);
    EXPECT_EQ(c.silent, fromLine.m_options.m_silent) << line;
    EXPECT_EQ(c.stripSet, fromLine.m_options.m_stripSet) << line;
    EXPECT_EQ(c.caseMode, fromLine.m_options.m_caseMode) << line;
  }
}
