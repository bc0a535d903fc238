// What plexary writes, read back by plexary-inspect's decoder, must be what
// the source says: the words, texts, grids, placements and counts.
#include <gtest/gtest.h>

#include <filesystem>

#include "inspect/database_decoder.h"
#include "inspect/inspect_support.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

struct CCaseOption {
  int m_caseMode;
  std::vector<std::string> m_options;
};
// The model is told m_caseMode and the converter m_options, so the two must agree: `-wl` is mode
// 1, lower, and `-wu` mode 2, upper.
const CCaseOption kCaseOptions[] = {{0, {}}, {1, {"-wl"}}, {2, {"-wu"}}};

// Converts, decodes and compares; the built tool must accept the file too.
void ExpectRoundTrip(const CScratchDir& scratch, const std::string& fileName,
                     const std::string& source, const CCaseOption& option) {
  SCOPED_TRACE("case mode " + std::to_string(option.m_caseMode));
  CSourceModel model;
  std::string why;
  // A failed ASSERT leaves only this helper, since the lines below need the model and the database
  // filled; the callers' loops go on with their next case.
  ASSERT_TRUE(ModelSource(source, fileName, option.m_caseMode, model, why)) << why;
  const std::string file = ConvertSource(scratch, fileName, source, option.m_options);
  CDecodedDatabase database;
  CDecodeError error;
  ASSERT_TRUE(DecodeDatabase(file, database, error)) << DescribeDecodeError(error);
  ExpectDatabaseMatches(model, database);

  scratch.Write("check.pdb", file);
  const CProgramResult inspected = RunInspectTool({"check.pdb"});
  EXPECT_EQ(0, inspected.m_status) << inspected.m_stderr;
  EXPECT_EQ("", inspected.m_stderr);
}

}  // namespace

TEST(InspectRoundTrip, EveryExampleReadsBackAsConverted) {
  CScratchDir scratch;
  for (const auto& example : ExampleSources()) {
    SCOPED_TRACE(example.filename().string());
    const std::string source = ReadFileBytes(example);
    for (const auto& option : kCaseOptions)
      ExpectRoundTrip(scratch, example.filename().string(), source, option);
  }
}

TEST(InspectRoundTrip, GeneratedSourcesReadBackAsConverted) {
  CScratchDir scratch;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string source = GenerateSource(seed);
    SCOPED_TRACE(source);
    // The seeds take the case modes in turn: seed 1 gives `-wl`, seed 2 `-wu`, seed 3 no option,
    // so 60 seeds try each mode 20 times.
    ExpectRoundTrip(scratch, "generated.txt", source, kCaseOptions[seed % 3]);
  }
}

TEST(InspectRoundTrip, LimitsReadBackAsConverted) {
  CScratchDir scratch;
  // 254 letters A and a Z make 255 columns, so finding Z takes the last column index, 254. BA can
  // only be read upward, from the row of Bs.
  std::string wide(255, 'A');
  wide[254] = 'Z';
  std::string source =
      "#title \"" + std::string(79, 't') + "\"\n#Info \"" + std::string(127, 'i') + "\"\n";
  source += "#puzzle \"wide\"\n" + wide + "\n" + std::string(255, 'B') + "\n#puzzle_words\n" +
            wide + "\nZ\nBA\n#puzzle_end\n";
  source += "#puzzle \"one\"\nQ\n#puzzle_words\nQ\n#puzzle_end\n";
  source += "#words\n" + std::string(300, 'w') + "\tthe longest word\n";
  // 300 entries of one word length are more than a one-byte count could hold.
  for (int i = 0; i < 300; ++i) source += "ox\tthe same word again\n";
  source += "two words\t\n";
  ExpectRoundTrip(scratch, "limits.txt", source, kCaseOptions[0]);
}

TEST(InspectRoundTrip, Utf8SourceReadsBackInTheHandheldCharacterSet) {
  CScratchDir scratch;
  // ÉTÉ takes five bytes and ABC three, so the rows are equally wide only when counted in
  // characters. The last e of brûlée is written \x65 because a plain e would be read as another
  // hex digit of \xa9.
  const std::string source =
      "\xef\xbb\xbf#title \"Caf\xc3\xa9\"\n#Info \"\xc2\xbf Qu\xc3\xa9?\"\n"
      "#puzzle "
      "\"\xc3\x89t\xc3\xa9\"\n\xc3\x89T\xc3\x89\nABC\n#puzzle_words\n\xc3\x89T\xc3\x89\n#puzzle_"
      "end\n"
      "#words\ncaf\xc3\xa9\tcr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65\n";
  ExpectRoundTrip(scratch, "utf8.txt", source, kCaseOptions[2]);
}
