// The run as a whole: what a source leads to, error texts with their line
// numbers, and the outcome a run shows.
#include "app/converter.h"

#include <gtest/gtest.h>

#include "support/conversion.h"
#include "support/memory_output.h"
#include "support/memory_stream.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

TEST(Converter, DirectiveAndHeaderErrors) {
  ExpectRefusals({
      {"a word as the first line", "; c\n\ndog\n",
       "source.txt:3: error: Unknown directive. \"dog\" is none of #title, #Info, #puzzle, "
       "#words."},
      {"a lone visible character", "x\n",
       "source.txt:1: error: Unknown directive. \"x\" is none of #title, #Info, #puzzle, #words."},
      {"keyword in the wrong case", "#info \"x\"\n",
       "source.txt:1: error: Unknown directive. \"#info\" is none of #title, #Info, #puzzle, "
       "#words. Did you mean #Info? A directive is written as shown, capitals included."},
      {"a slip of the keyboard", "#puzle \"x\"\nAB\n#puzzle_words\nAB\n#puzzle_end\n",
       "source.txt:1: error: Unknown directive. \"#puzle\" is none of #title, #Info, #puzzle, "
       "#words. Did you mean #puzzle?"},
      {"two slips", "#wrod\n",
       "source.txt:1: error: Unknown directive. \"#wrod\" is none of #title, #Info, #puzzle, "
       "#words. Did you mean #words?"},
      {"too far from any", "#colour \"x\"\n",
       "source.txt:1: error: Unknown directive. \"#colour\" is none of #title, #Info, #puzzle, "
       "#words."},
      {"keyword with more behind", "#titles \"x\"\n",
       "source.txt:1: error: Unknown directive. \"#titles\" is none of #title, #Info, #puzzle, "
       "#words. Did you mean #title?"},
      {"tab before the keyword", "\t#title \"x\"\n",
       "source.txt:1: error: Unknown directive. \"\\x09#title\" is none of #title, #Info, #puzzle, "
       "#words. Only spaces may stand before #title, not a tab."},
      {"tab behind the keyword", "#title\t\"x\"\n",
       "source.txt:1: error: Unknown directive. \"#title\\x09\"x\"\" is none of #title, #Info, "
       "#puzzle, #words. A space must follow #title, not a tab."},
      {"section marker outside a section", "#puzzle_end\n",
       "source.txt:1: error: Unknown directive. \"#puzzle_end\" is none of #title, #Info, #puzzle, "
       "#words. #puzzle_end stands only inside a puzzle: is its #puzzle line missing?"},
      {"title alone", "#title\n", "source.txt:1: error: Incorrect title! Format: #title \"title\""},
      {"title with spaces only", "\n#title   \n",
       "source.txt:2: error: Incorrect title! Format: #title \"title\""},
      {"title without quotes", "#title Zoo\n",
       "source.txt:1: error: Incorrect title! Format: #title \"title\""},
      {"title without closing quote", "#title \"Zoo\n",
       "source.txt:1: error: Incorrect title! Format: #title \"title\""},
      {"info without opening quote", "#Info Zoo\"\n",
       "source.txt:1: error: Incorrect Info! Format: #Info \"Info\""},
      {"info alone", "#Info\n", "source.txt:1: error: Incorrect Info! Format: #Info \"Info\""},
      {"nothing to write", "; only\n#title \"x\"\n#Info \"y\"\n\n",
       "source.txt:4: error: File should contain either puzzles or words!"},
      {"empty file", "", "source.txt:0: error: File should contain either puzzles or words!"},
      {"word section without words", "#words\n; none\n  \n",
       "source.txt:3: error: File should contain either puzzles or words!"},
  });
}

// A NUL is refused even in a comment, unlike mere length, which a comment may have. It is added as
// std::string(1, '\0') because a literal joined to a string ends at its first NUL. On a word line
// the part before the first tab is the word: "  \ttext" has two blanks there, and clean-up leaves
// nothing of them.
TEST(Converter, LinesThatCannotBeTaken) {
  ExpectRefusals({
      {"NUL in a word", "#words\nab\ncd" + std::string(1, '\0') + "ef\n",
       "source.txt:3: error: Line contains a NUL byte!"},
      {"NUL in a comment", "; a" + std::string(1, '\0') + "\n#words\nab\n",
       "source.txt:1: error: Line contains a NUL byte!"},
      {"line of 512 bytes", "#words\n" + std::string(512, 'x') + "\n",
       "source.txt:2: error: Line is longer than 511 characters!"},
      {"long line counts once", "#words\n" + std::string(600, 'x') + "\nab\n",
       "source.txt:2: error: Line is longer than 511 characters!"},
      {"blank word part", "#words\n  \ttext\n",
       "source.txt:2: error: Word is empty after clean-up!"},
      {"line starting with a tab", "#words\nab\n\ttext\n",
       "source.txt:3: error: Word is empty after clean-up!"},
  });
}

TEST(Converter, WordStrippedToNothingIsRefused) {
  CScratchDir dir;
  const CConversion run = Convert(dir, "#words\nab\n-.-\n", "-rM.");
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("source.txt:3: error: Word is empty after clean-up!", run.Last());
}

TEST(Converter, LongLinesThatAreFineStillConvert) {
  CScratchDir dir;
  // 511 visible bytes are the most a line may hold; trailing control bytes
  // and any length of blank or comment line do not count.
  const std::string source = "; " + std::string(5000, 'c') + "\n" + std::string(3000, ' ') +
                             "\n#words\n" + std::string(511, 'x') + "\t\t\t\r\n";
  // The word line has 515 bytes before its newline: 511 letters, three tabs and a carriage return.
  // It passes because the length is judged without the trailing control bytes.
  const CConversion run = Convert(dir, source);
  EXPECT_EQ(0, run.m_status) << run.Last();
  const std::string file = dir.Read("source.pdb");
  // Bytes 76 and 77 hold the record count, high byte first, so 02 00 is 512. The check for a
  // missing file has to be an ASSERT: substr(76) on the nine characters of "<missing>" would throw
  // std::out_of_range.
  ASSERT_NE("<missing>", file);
  // 512 records: the catalogue and buckets 1 to 511.
  EXPECT_EQ(std::string("\x02\x00", 2), file.substr(76, 2));
}

TEST(Converter, LineNumbersDoNotWrap) {
  CScratchDir dir;
  const std::string source = std::string(70000, '\n') + "oops\n";
  const CConversion run = Convert(dir, source);
  EXPECT_EQ(
      "source.txt:70001: error: Unknown directive. \"oops\" is none of #title, #Info, #puzzle, "
      "#words.",
      run.Last());
}

TEST(Converter, TheWord65536IsRefused) {
  CScratchDir dir;
  std::string source = "#words\n";
  for (int i = 0; i < 65536; ++i) source += "w" + std::to_string(i % 10) + "\n";
  const CConversion run = Convert(dir, source);
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("source.txt:65537: error: Too many words!", run.Last());
  // Cuts off the last word, "w5" with its newline, three bytes. The 65,535 words left are the most
  // a run accepts.
  source.resize(source.size() - 3);
  EXPECT_EQ(0, Convert(dir, source).m_status);
}

TEST(Converter, OutcomeLines) {
  struct Case {
    const char* name;
    std::string source;
    std::string options;
    int status;
    std::vector<std::string> shown;
  };
  // Of a success line m_shown holds the first words only, so these rows need no file name or size;
  // m_outcome has the whole line. With -s nothing is shown, and the status alone tells failure
  // from success, even when the mistake is in an option.
  const Case cases[] = {
      {"success", "#words\ndog\n", "", 0, {"Plexary: Completed successfully!"}},
      {"silent success", "#words\ndog\n", "-s", 0, {}},
      {"silent failure", "dog\n", "-s", 1, {}},
      {"case option error",
       "#words\ndog\n",
       "-wx",
       1,
       {"plexary: error: Invalid character case modifier, use -wu[pper] or -wl[ower]!"}},
      {"case option error after -s", "#words\ndog\n", "-s -wx", 1, {}},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source, c.options);
    EXPECT_EQ(c.status, run.m_status) << c.name;
    EXPECT_EQ(c.shown, run.m_shown) << c.name;
  }
}

// A success says which file it wrote and what it holds: the puzzles, the
// words of the word list and the bytes of the file, which are its size.
TEST(Converter, TheOutcomeSaysWhatWasWritten) {
  struct Case {
    const char* name;
    std::string source;
    std::string options;
    std::string outcome;
  };
  // The sizes can be followed by hand. "dog" needs record 0 and buckets 1 to 3: header, record
  // list and gap take 78 + 4 * 8 + 2 = 112 bytes, the buckets 5 + 5 + (5 + 2 + 3) = 20, which
  // leaves 158 of the 290 for record 0. Each copy of this puzzle adds 36 to record 0. Without a
  // word list there are no buckets: 78 + 8 + 2 + 158 + 36 = 282.
  const std::string grid = "#puzzle \"P\"\nAB\n#puzzle_words\nAB\n#puzzle_end\n";
  const Case cases[] = {
      {"one word", "#words\ndog\n", "",
       "Plexary: Completed successfully! Wrote \"source.pdb\": 0 puzzles, 1 word, 290 bytes."},
      {"two puzzles and two words", grid + grid + "#words\ndog\nemu\n", "",
       "Plexary: Completed successfully! Wrote \"source.pdb\": 2 puzzles, 2 words, 367 bytes."},
      {"a title's name", "#title \"Caf\xC3\xA9\"\n" + grid, "",
       "Plexary: Completed successfully! Wrote \"Caf\xC3\xA9.pdb\": 1 puzzle, 0 words, 282 "
       "bytes."},
      {"a check", "#words\ndog\n", "--check",
       "Plexary: Completed successfully! \"source.pdb\" would hold 0 puzzles, 1 word, 290 "
       "bytes; --check wrote nothing."},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, c.source, c.options);
    ASSERT_EQ(0, run.m_status) << c.name;
    EXPECT_EQ(c.outcome, run.m_outcome) << c.name;
    for (const std::string& name : dir.List()) {
      // A --check run leaves no database to measure, so only rows without options are compared
      // with the disk. The extension keeps the source file, which lies in the same directory, out
      // of the comparison.
      if (c.options.empty() && name.ends_with(".pdb")) {
        EXPECT_NE(std::string::npos,
                  c.outcome.find(std::to_string(dir.Read(name).size()) + " bytes"))
            << c.name;
      }
    }
  }
}

TEST(Converter, MissingSourceIsReportedAtLineZero) {
  struct Case {
    const char* commandLine;
    const char* shown;
  };
  // A "-s" in first place is taken as the source path and not as the option, so its message is
  // still shown. Blanks or empty quotes name no source and fail, whereas a null command line falls
  // back to the default source.
  const Case cases[] = {
      {"missing.txt",
       "plexary: error: Couldn't find the source file! \"missing.txt\" does not exist."},
      {"   ", "plexary: error: Couldn't find the source file! The command line names none."},
      {"\"\"", "plexary: error: Couldn't find the source file! The command line names none."},
      {"-s",
       "plexary: error: Couldn't find the source file! \"-s\" does not exist. "
       "Options come after the source; plexary --help shows them."},
      {".", "plexary: error: Couldn't find the source file! \".\" is a directory."},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    CRecordingConsole console;
    CConverter converter(console);
    EXPECT_EQ(1, converter.Run(c.commandLine)) << c.commandLine;
    EXPECT_EQ(std::vector<std::string>{c.shown}, console.m_shown) << c.commandLine;
    EXPECT_EQ(std::vector<std::string>{std::string("Error: Error in line 0: ") + (c.shown + 16)},
              console.m_boxes)
        << c.commandLine;
  }
}

TEST(Converter, NoCommandLineReadsTheDefaultSource) {
  CScratchDir dir;
  dir.Write("plexary.txt", "#words\nabc\n");
  CRecordingConsole console;
  CConverter converter(console);
  // The default name is relative, so the test relies on the scratch directory being the current
  // one. The database is named after that source with the extension changed.
  EXPECT_EQ(0, converter.Run(nullptr));
  EXPECT_NE("<missing>", dir.Read("plexary.pdb"));
}

TEST(Converter, ACommandLineTitleKeepsItsDirectory) {
  CScratchDir dir;
  std::filesystem::create_directory(dir.Path() / "data");
  dir.Write("data/animals.txt", "#words\nabc\n");
  CRecordingConsole console;
  CConverter converter(console);
  // The title is the path without its extension, "data/animals". That is 12 bytes, so 20 NULs fill
  // the 32-byte name field.
  EXPECT_EQ(0, converter.Run("data/animals.txt"));
  EXPECT_NE("<missing>", dir.Read("data/animals.pdb"));
  // The name field keeps the title as it is.
  EXPECT_EQ(std::string("data/animals") + std::string(20, '\0'),
            dir.Read("data/animals.pdb").substr(0, 32));
}

TEST(Converter, ASourceTitleNeverPicksADirectory) {
  struct Case {
    std::string title;
    std::string file;
  };
  // In the file name each slash or backslash becomes "_", and so does a leading dot: "../escape"
  // turns into "_._escape". An extension that is there in capitals is kept and not doubled, and an
  // empty title still yields a name.
  const Case cases[] = {
      {"../escape", "_._escape.pdb"},
      {"/tmp/abs", "_tmp_abs.pdb"},
      {"a\\b/c", "a_b_c.pdb"},
      {"Zoo.PDB", "Zoo.PDB"},
      {"", "_.pdb"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const CConversion run = Convert(dir, "#title \"" + c.title + "\"\n#words\nabc\n");
    EXPECT_EQ(0, run.m_status) << c.title << ": " << run.Last();
    const std::string file = dir.Read(c.file);
    ASSERT_NE("<missing>", file) << c.title;
    // The name field takes the title unchanged, separators included, but no more than 31 bytes of
    // it, so the 32nd byte is a NUL for a title of any length.
    std::string name = c.title.substr(0, 31);
    name.resize(32, '\0');
    EXPECT_EQ(name, file.substr(0, 32)) << c.title;
    // The source and the database are the two entries; a third would mean that a title had created
    // something else here.
    EXPECT_EQ(2u, dir.List().size()) << c.title;
  }
}

TEST(Converter, OutputThatWouldReplaceTheSourceIsRefused) {
  CScratchDir dir;
  const std::string source = "#words\nabc\n";
  const CConversion run = Convert(dir, source, "", "words.pdb");
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("words.pdb:2: error: The output file would overwrite the source file!", run.Last());
  // Opening the output for writing could already empty the source, so the refusal has to come
  // first; the unchanged bytes show that it does.
  EXPECT_EQ(source, dir.Read("words.pdb"));

  // The same file under another name is caught as well.
  const CConversion titled = Convert(dir, "#title \"other.pdb\"\n#words\nabc\n", "", "other.pdb");
  EXPECT_EQ("other.pdb:3: error: The output file would overwrite the source file!", titled.Last());

  // And the file a source read from a stream is named after.
  CRecordingConsole console;
  CMemoryOutput output;
  CMemoryStream stream(source);
  CConverter converter(console, output);
  EXPECT_EQ(1, converter.Run(ParseCommandLine("words.pdb"), stream));
  EXPECT_EQ(
      std::vector<std::string>{
          "words.pdb:2: error: The output file would overwrite the source file!"},
      console.m_shown);
  EXPECT_TRUE(output.m_files.empty());
}

// A source handed over as a stream converts as the file of that name would:
// the same lines shown, the same files written. The path still gives the
// title and the file of the diagnostics, and no file need be there.
TEST(Converter, ASourceFromAStreamConvertsAsItsFile) {
  struct Case {
    const char* m_name;
    std::string m_source;
    std::string m_options;
  };
  const Case cases[] = {
      {"titled, a puzzle and words",
       "#title \"Zoo\"\n#puzzle "
       "\"P\"\nCAT\nODE\n#puzzle_words\nCAT\nCAT\n#puzzle_end\n#words\nemu\tbird\n",
       "-wu"},
      {"title from the path", "; words only\r\n#words\r\ncaf\xc3\xa9\tun caf\xc3\xa9\r\n", ""},
      {"8-bit", "#words\ncaf\xe9\n", "-r\xe9"},
      {"an error", "#words\nab\n#puzzle \"late\"\n#wrong\n", "-s"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    // The run from a real file is the reference. The stream runs below must match it in status,
    // lines shown and files written.
    const CMemoryConversion fromFile = ConvertInMemory(dir, c.m_source, c.m_options, "given.txt");
    // Steps of 7 bytes make lines straddle the pieces. In "title from the path" the third piece
    // ends with "#words\r" and its "\n" opens the fourth, so a line end must be recognised across
    // the border.
    for (const std::size_t chunk : {CMemoryStream::kMapped, std::size_t{7}}) {
      CScratchDir empty;
      CRecordingConsole console;
      CMemoryOutput output;
      CMemoryStream stream(c.m_source, chunk);
      CConverter converter(console, output);
      const int status = converter.Run(ParseCommandLine("given.txt " + c.m_options), stream);
      EXPECT_EQ(fromFile.m_status, status) << c.m_name;
      std::vector<std::string> shown;
      for (const std::string& line : console.m_shown) {
        // The console records the full success line, while fromFile.m_shown has only its first
        // words. A line that gets shorter here is therefore a success: its full text is checked
        // against m_outcome, its short form goes into the list compared below.
        const std::string firstWords = FirstWordsOfSuccess(line);
        if (firstWords != line) {
          EXPECT_EQ(fromFile.m_outcome, line) << c.m_name;
        }
        shown.push_back(firstWords);
      }
      EXPECT_EQ(fromFile.m_shown, shown) << c.m_name;
      EXPECT_EQ(fromFile.m_output.m_files, output.m_files) << c.m_name;
      EXPECT_TRUE(empty.List().empty()) << c.m_name;
    }
  }
}

TEST(Converter, LargeRecordsAreWarnedAboutButWritten) {
  CScratchDir dir;
  std::string source = "#words\n";
  // 1,200 entries of 60 bytes each: a bucket of 72,005 bytes.
  for (int i = 0; i < 1200; ++i) source += "abc\t" + std::string(55, 't') + "\n";
  // An entry takes 2 bytes besides the word and its text, 2 + 3 + 55 = 60, and an empty bucket 5,
  // hence 1200 * 60 + 5 = 72005. Three-letter words go to record 3. The size limit is one of the
  // handhelds, so the run still ends with status 0.
  const CConversion run = Convert(dir, source);
  EXPECT_EQ(0, run.m_status);
  EXPECT_EQ((std::vector<std::string>{
                "plexary: warning: Record 3 is 72005 bytes long; most handhelds take "
                "records of at most 65505 bytes.",
                "Plexary: Completed successfully!"}),
            run.m_shown);
  EXPECT_TRUE(Convert(dir, source, "-s").m_shown.empty());
}

// The word list's buckets come behind the catalogue: when the puzzles have
// taken the file near the 4 GiB its offsets address, the word that takes
// a bucket past them is refused at its own line, before the rest is read.
// The catalogue is started at that size instead of being read that large.
TEST(Converter, TheWordThatPassesThe4GiBIsRefusedAtItsLine) {
  // Behind a first word of 10 letters the buckets 1-10 exist, 11 records
  // in all: the header (78), the record list (8 each) and the gap (2),
  // then record 0, then the empty buckets 1-9 (5 bytes each; bucket 2
  // grows by 2 + 2 for each word "ab"), and bucket 10 last.
  const std::uint64_t firstRecord = 78 + 11 * 8 + 2;
  const std::uint64_t limit = 0xFFFFFFFFu;
  const std::uint64_t catalogue = limit - firstRecord - 9 * 5 - 3 * 4;
  std::string source = "#words\nabcdefghij\n";
  for (int i = 0; i < 10; ++i) source += "ab\n";
  CMemoryStream stream(source);
  CRecordingConsole console;
  CMemoryOutput output;
  // The third argument is the size of the catalogue without its header, so the header is taken off
  // the total here.
  CConverter converter(console, output, catalogue - kCatalogueHeaderSize);
  EXPECT_EQ(1, converter.Run(ParseCommandLine(""), stream));
  EXPECT_EQ(std::vector<std::string>{"plexary.txt:6: error: The database would be larger than "
                                     "the 4 GiB the file format can address!"},
            console.m_shown);
  EXPECT_TRUE(output.m_files.empty());
}
