// The printable pages as the options and the environment shape them, read
// from the files plexary-inspect wrote: the paper, the mark of the program
// in every page, the order of the words, the clue sheet, and the places
// counted as the converter counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/html_dom.h"
#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// Runs plexary-inspect on small databases converted from sources held in the code, then reads back
// the HTML it wrote, as raw text or as a parsed tree. The fixture gives each test a fresh scratch
// directory with `Animals.pdb` in it, and tests of other content convert a source of their own. A
// run must end with status 0 before its pages are judged. Paper, order of words, clues, answers
// and empty databases are checked in the pages; the last test holds the key and the text report
// against the converter's own warning.
const std::string kAnimals =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\nice cream\tcold & <b>sweet</b>\n"
    "x-ray\tsees through you\nox\ta strong beast\n";

// The four pages of the database `Animals.pdb` in the working directory.
const std::vector<std::string> kPages = {"--html",  "key.html",   "--worksheet", "sheet.html",
                                         "--clues", "clues.html", "--clues-key", "answers.html"};

// plexary-inspect with only the environment given, so that the machine's
// own locale has no say.
CProgramResult RunInEnvironment(const std::vector<std::string>& environment,
                                const std::vector<std::string>& arguments) {
  // `env -i` starts from an empty environment and takes the first argument that is no NAME=value
  // pair as the program to run. The assignments must therefore come before the binary, and the
  // binary before its own arguments.
  std::vector<std::string> command = {"-i"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(PLEXARY_INSPECT_BINARY);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram("/usr/bin/env", command);
}

// googletest builds a new fixture for each test, so no test finds pages that another one wrote.
class InspectSheetOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scratch.Write("Animals.pdb", ConvertSource(m_scratch, "animals.txt", kAnimals, {"-wu"}));
  }

  // The database comes first, then each page option with its file, then `extra`. The names are
  // relative, so the program has to run in the directory that m_scratch reads from.
  std::vector<std::string> Arguments(const std::vector<std::string>& extra) const {
    std::vector<std::string> arguments = {"Animals.pdb"};
    arguments.insert(arguments.end(), kPages.begin(), kPages.end());
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }

  // Reads and parses the file anew at each call, so a page fetched before a second run still shows
  // the first. FindAll gives pointers, so keep the page in a local while its elements are in use.
  CDomElement Page(const std::string& name) const { return ParseDom(m_scratch.Read(name)); }

  CScratchDir m_scratch;
};

TEST_F(InspectSheetOptions, ThePaperIsTheOptionsOrElseTheLocales) {
  struct Case {
    std::vector<std::string> m_environment;
    std::vector<std::string> m_options;
    std::string m_size;
  };
  // The option beats the environment, and its case does not matter. In the environment LC_ALL
  // beats LC_PAPER, which beats LANG: fr_FR with LC_PAPER=en_PH gives letter. An empty LC_ALL
  // counts as unset, so en_CA decides in that case. With no locale, or with C, the paper is A4.
  const Case cases[] = {
      {{}, {}, "A4"},
      {{"LC_PAPER=en_US.UTF-8"}, {}, "letter"},
      {{"LC_PAPER=de_DE.UTF-8"}, {}, "A4"},
      {{"LC_PAPER=es_MX"}, {}, "letter"},
      {{"LANG=fr_CA.UTF-8"}, {}, "letter"},
      {{"LANG=fr_FR.UTF-8", "LC_PAPER=en_PH.UTF-8"}, {}, "letter"},
      {{"LC_ALL=en_GB.UTF-8", "LC_PAPER=en_US.UTF-8"}, {}, "A4"},
      {{"LC_ALL=", "LC_PAPER=en_CA"}, {}, "letter"},
      {{"LC_PAPER=C"}, {}, "A4"},
      {{"LC_PAPER=en_US.UTF-8"}, {"--paper", "a4"}, "A4"},
      {{"LC_PAPER=de_DE.UTF-8"}, {"--paper", "Letter"}, "letter"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& part : c.m_environment) shown += part + " ";
    for (const auto& part : c.m_options) shown += part + " ";
    SCOPED_TRACE(shown);
    const CProgramResult run = RunInEnvironment(c.m_environment, Arguments(c.m_options));
    // Each case writes over the same four files. After a failed run the pages of the case before
    // would still be there, so the test stops here.
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    for (const char* page : {"key.html", "sheet.html", "clues.html", "answers.html"}) {
      const std::string html = m_scratch.Read(page);
      EXPECT_NE(std::string::npos, html.find("@page { size: " + c.m_size + "; margin: 12.00mm; }"))
          << page;
      // The other size must not turn up anywhere in the file, not even in a second rule.
      EXPECT_EQ(std::string::npos, html.find(c.m_size == "A4" ? "size: letter" : "size: A4"))
          << page;
    }
  }
}

TEST_F(InspectSheetOptions, EveryPageCarriesTheMarkOfItsWriterInItsHead) {
  const CProgramResult run = RunInspectTool(Arguments({}));
  ASSERT_EQ(0, run.m_status) << run.m_stderr;
  const std::string mark = "<meta name=\"generator\" content=\"plexary-inspect\">";
  for (const char* page : {"key.html", "sheet.html", "clues.html", "answers.html"}) {
    const std::string html = m_scratch.Read(page);
    const std::size_t at = html.find(mark);
    EXPECT_LT(at + mark.size(), 1024u) << page;
    EXPECT_LT(html.find("<head>"), at) << page;
    // This is the check that fails when the mark is missing: `at` is then npos, and npos + 49
    // wraps round to 48, which passes the limit of 1024 above.
    EXPECT_LT(at, html.find("</head>")) << page;
    EXPECT_EQ(std::string::npos, html.find(mark, at + 1)) << page;
  }
}

// Puzzle words in both cases and with letters of Palm Latin, which a sort
// by bytes would put after Z.
const std::string kWords =
    "#title \"Mots\"\n#puzzle \"Alphabet\"\nZEBRA\n\xc3\x89"
    "COLE\nABBEY\n\xc3\x86SOPX\nEAGLE\n"
    "zebra\n#puzzle_words\nZEBRA\n\xc3\x89"
    "COLE\nABBEY\n\xc3\x86SOP\nEAGLE\nzebra\n#puzzle_end\n";

std::vector<std::string> Texts(const CDomElement& page, const char* className) {
  std::vector<std::string> texts;
  for (const auto* span : page.FindAll("span", className)) texts.push_back(span->m_text);
  return texts;
}

TEST_F(InspectSheetOptions, TheWordsStandInAlphabeticalOrderOrInTheSources) {
  // Arguments() names Animals.pdb, so this test puts its own list together for Mots.pdb.
  m_scratch.Write("Mots.pdb", ConvertSource(m_scratch, "mots.txt", kWords, {}));
  struct Case {
    std::vector<std::string> m_options;
    std::vector<std::string> m_words;
  };
  const Case cases[] = {
      {{},
       {"ABBEY", "\xc3\x86SOP", "EAGLE",
        "\xc3\x89"
        "COLE",
        "zebra", "ZEBRA"}},
      {{"--word-order", "alphabetical"},
       {"ABBEY", "\xc3\x86SOP", "EAGLE",
        "\xc3\x89"
        "COLE",
        "zebra", "ZEBRA"}},
      {{"--word-order", "source"},
       {"ZEBRA",
        "\xc3\x89"
        "COLE",
        "ABBEY", "\xc3\x86SOP", "EAGLE", "zebra"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_options.empty() ? "default" : c.m_options.back());
    std::vector<std::string> arguments = {"Mots.pdb", "--worksheet", "sheet.html", "--html",
                                          "key.html"};
    arguments.insert(arguments.end(), c.m_options.begin(), c.m_options.end());
    const CProgramResult run = RunInspectTool(arguments);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    EXPECT_EQ(c.m_words, Texts(Page("sheet.html"), "word"));
    // The key lists them as the bank does, numbered from 1 in that order.
    const CDomElement key = Page("key.html");
    // Takes every `li` of the page, so the key may hold no list items but those of its words.
    const auto items = key.FindAll("li");
    EXPECT_EQ(c.m_words, Texts(key, "word"));
    ASSERT_EQ(c.m_words.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(std::to_string(i + 1), items[i]->Attribute("data-number"));
  }
}

TEST_F(InspectSheetOptions, TheClueSheetHasEveryHintWithABlankAndTheAnswers) {
  const CProgramResult run =
      RunInspectTool({"Animals.pdb", "--clues", "clues.html", "--paper", "a4"});
  ASSERT_EQ(0, run.m_status) << run.m_stderr;
  const CDomElement page = Page("clues.html");
  // Grouped by length, shortest first, and numbered through the sheet; a
  // space and a hyphen stand as they are, every letter is a mark.
  struct Clue {
    // Counts every character of the entry, the space and the hyphen too: X-RAY is 5 and ICE CREAM
    // is 9.
    int m_length;
    std::string m_hint;
    std::string m_blank;
  };
  const Clue clues[] = {
      {2, "a strong beast", "_ _"},         {3, "a loyal pet", "_ _ _"},
      {3, "a large bird", "_ _ _"},         {3, "", "_ _ _"},
      {5, "sees through you", "_ - _ _ _"}, {9, "cold & <b>sweet</b>", "_ _ _ \u2003 _ _ _ _ _"},
  };
  const auto rows = page.FindAll("tr", "clue");
  // Stops the test on a wrong count, since the loop uses the row's index in `clues` and a seventh
  // row would read past its end.
  ASSERT_EQ(std::size(clues), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(clues[i].m_hint);
    EXPECT_EQ(std::to_string(i + 1), rows[i]->Attribute("data-number"));
    EXPECT_EQ(std::to_string(clues[i].m_length), rows[i]->Attribute("data-length"));
    const auto hint = rows[i]->FindAll("span", "hint");
    // The source gives owl no hint. Its row may leave the span out or have it empty.
    EXPECT_EQ(clues[i].m_hint, hint.empty() ? "" : hint[0]->m_text);
    const auto blank = rows[i]->FindAll("span", "blank");
    ASSERT_EQ(1u, blank.size());
    EXPECT_EQ(clues[i].m_blank, blank[0]->m_text);
    // The colon belongs to the hint: row 1 reads "1. a strong beast: _ _", and row 4, without a
    // hint, "4. _ _ _".
    EXPECT_EQ(std::to_string(i + 1) + ". " + clues[i].m_hint +
                  (clues[i].m_hint.empty() ? "" : ": ") + clues[i].m_blank,
              rows[i]->m_text);
  }
  std::vector<std::string> groups;
  for (const auto* group : page.FindAll("tbody", "group"))
    groups.push_back(group->Attribute("data-length"));
  // One group for each length that occurs: the three words of 3 letters share theirs, and lengths
  // without words get none.
  EXPECT_EQ((std::vector<std::string>{"2", "3", "5", "9"}), groups);
  // Index 1 is the second group's heading, so no other h2 may come before the groups.
  EXPECT_EQ("Words of 3 letters", page.FindAll("h2")[1]->m_text);

  // In the order of the clues, so that answer 5 belongs to clue 5. The words are in capitals here,
  // though kAnimals has them in small letters.
  const std::vector<std::string> answers = {"OX", "DOG", "EMU", "OWL", "X-RAY", "ICE CREAM"};
  const auto shown = page.FindAll("span", "answer");
  ASSERT_EQ(answers.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(std::to_string(i + 1), shown[i]->Attribute("data-number"));
    EXPECT_EQ(std::to_string(i + 1) + ". " + answers[i], shown[i]->m_text);
  }

  // With a page for the answers, the clue sheet keeps none.
  const CProgramResult apart = RunInspectTool(
      {"Animals.pdb", "--clues", "clues.html", "--clues-key", "answers.html", "--paper", "a4"});
  ASSERT_EQ(0, apart.m_status) << apart.m_stderr;
  EXPECT_TRUE(Page("clues.html").FindAll("span", "answer").empty());
  EXPECT_EQ(std::size(clues), Page("clues.html").FindAll("tr", "clue").size());
  // On the page of its own an answer's span has the class "word" and holds the bare word; on the
  // clue sheet it is "answer" and includes the number, as in "5. X-RAY".
  EXPECT_EQ(answers, Texts(Page("answers.html"), "word"));
  EXPECT_TRUE(Page("answers.html").FindAll("tr", "clue").empty());
}

TEST_F(InspectSheetOptions, ADatabaseWithoutPuzzlesOrWordsSaysSo) {
  // Each conversion takes away the databases before it.
  m_scratch.Write("Words.pdb", ConvertSource(m_scratch, "words.txt",
                                             "#title \"Words\"\n#words\nladle\tfor soup\n", {}));
  // Asking for puzzle pages where there are no puzzles is no error: the status is 0 and both files
  // are written, with a sentence in place of the puzzles.
  ASSERT_EQ(0, RunInspectTool({"Words.pdb", "--worksheet", "w.html", "--html", "k.html"}).m_status);
  for (const char* page : {"w.html", "k.html"}) {
    EXPECT_NE(std::string::npos, m_scratch.Read(page).find("This database holds no puzzles."))
        << page;
    EXPECT_TRUE(Page(page).FindAll("section", "puzzle").empty()) << page;
  }
  m_scratch.Write("Grid.pdb",
                  ConvertSource(m_scratch, "grid.txt",
                                "#title \"Grid\"\n#puzzle \"P\"\nAB\n#puzzle_words\nAB\n"
                                "#puzzle_end\n",
                                {}));
  // The other way round: this database has a puzzle but no #words section, and the words of the
  // puzzle do not stand in for the list.
  ASSERT_EQ(0, RunInspectTool({"Grid.pdb", "--clues", "c.html"}).m_status);
  EXPECT_NE(std::string::npos, m_scratch.Read("c.html").find("This database has no word list."));
  EXPECT_TRUE(Page("c.html").FindAll("span", "answer").empty());
}

// The converter warns of FERN at "column 3, row 4, east": the report and
// the key must send a person to that same cell.
TEST(InspectPlaces, CountColumnsAndRowsAsTheConvertersWarningsDo) {
  CScratchDir scratch;
  // FERN reads twice: east from column 3 of row 4, and west from column 4 of row 5, in NREFXX.
  // Only a word with more than one place draws the warning. Counted from 0 the first place would
  // be column 2, row 3, so a slip by one shows up.
  const std::string source =
      "#title \"Garden\"\n#puzzle \"Garden\"\nXXXXXX\nXXXXXX\nXXXXXX\nXXFERN\nNREFXX\n"
      "#puzzle_words\nFERN\n#puzzle_end\n";
  scratch.Write("garden.txt", source);
  // The warning leaves the status at 0. The database is named after the title, hence Garden.pdb
  // from garden.txt.
  const CProgramResult converted = RunPlexary({"garden.txt"});
  ASSERT_EQ(0, converted.m_status) << converted.m_stderr;
  EXPECT_NE(std::string::npos, converted.m_stderr.find("the game is given the first: column 3, "
                                                       "row 4, east."))
      << converted.m_stderr;
  const CProgramResult report = RunInspectTool({"Garden.pdb"});
  // The report and the key shorten the direction to E where the warning writes "east"; the numbers
  // must be the same.
  EXPECT_NE(std::string::npos, report.m_stdout.find("  FERN  column 3, row 4, E\n"))
      << report.m_stdout;
  ASSERT_EQ(0, RunInspectTool({"Garden.pdb", "--html", "key.html"}).m_status);
  const CDomElement key = ParseDom(scratch.Read("key.html"));
  const auto where = key.FindAll("span", "where");
  // One place only, though the word reads in two: the key shows the one the game is given.
  ASSERT_EQ(1u, where.size());
  EXPECT_EQ("column 3, row 4, E", where[0]->m_text);
}

}  // namespace
