// Every output of plexary-inspect is made and written a buffer at a time:
// it must be the same bytes whether it goes into a file, through a FIFO,
// to standard output or into memory, also where it takes many buffers;
// and a write that fails part-way must leave no file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "inspect/clue_sheet.h"
#include "inspect/database_decoder.h"
#include "inspect/html_page.h"
#include "inspect/inspect_support.h"
#include "inspect/source_round_trip.h"
#include "inspect/source_writer.h"
#include "inspect/text_report.h"
#include "inspect/worksheet_page.h"
#include "support/output_targets.h"
#include "support/test_random.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAnimals =
    "#title \"Animals\"\n#Info \"Find the animals\"\n"
    "#puzzle \"Farm\"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n"
    "#words\ndog\ta loyal pet\nemu\ta large bird\nowl\ta night bird\n";

// A database whose every output takes several of the writer's buffers
// (256 KiB): the largest grid, long words across it, and a long word list
// with texts in 8-bit letters and markup.
std::string Large() {
  CTestRandom random(42);
  std::vector<std::string> rows(255);
  for (auto& row : rows)
    for (int c = 0; c < 255; ++c) row.push_back(static_cast<char>('A' + random.Between(0, 25)));
  std::string source = "#title \"Large & <wide>\"\n#Info \"Caf\xe9\"\n#puzzle \"Big\"\n";
  for (const auto& row : rows) source += row + "\n";
  source += "#puzzle_words\n";
  for (std::size_t r = 0; r < 60; ++r) source += rows[r].substr(0, 200 + r) + "\n";
  source += "#puzzle_end\n#words\n";
  for (int w = 0; w < 9000; ++w) {
    std::string word;
    for (int n = random.Between(3, 12); n > 0; --n)
      word.push_back(static_cast<char>('a' + random.Between(0, 25)));
    source += word + (w % 7 == 0 ? "\xe9" : "") + "\ta hint <" + std::to_string(w) + "> & more\n";
  }
  return source;
}

struct COutputKind {
  const char* m_option;  // none for the report
  std::string (*m_held)(const CDatabaseView&, const CPageOptions&);
};

std::string HeldReport(const CDatabaseView& database, const CPageOptions&) {
  return FormatTextReport(database, "in.pdb", false);
}
std::string HeldKey(const CDatabaseView& database, const CPageOptions& options) {
  return FormatHtmlPage(database, "in.pdb", options);
}
std::string HeldWorksheet(const CDatabaseView& database, const CPageOptions& options) {
  return FormatWorksheetPage(database, options);
}
std::string HeldClues(const CDatabaseView& database, const CPageOptions& options) {
  return FormatClueSheet(database, options, CClueAnswers::kAtTheEnd);
}
std::string HeldAnswers(const CDatabaseView& database, const CPageOptions& options) {
  return FormatClueAnswers(database, options);
}
std::string HeldSource(const CDatabaseView& database, const CPageOptions&) {
  return FormatSource(database, "in.pdb", ChooseSourceCharset(database));
}

const COutputKind kOutputs[] = {
    {nullptr, HeldReport},  {"--html", HeldKey},          {"--worksheet", HeldWorksheet},
    {"--clues", HeldClues}, {"--clues-key", HeldAnswers}, {"--source", HeldSource},
};

std::vector<std::string> Arguments(const COutputKind& kind, const std::string& path) {
  std::vector<std::string> arguments = {"in.pdb"};
  if (kind.m_option != nullptr) arguments.insert(arguments.end(), {kind.m_option, path});
  // The source takes no page options.
  if (kind.m_option != nullptr && std::string_view(kind.m_option) != "--source")
    arguments.insert(arguments.end(), {"--paper", "a4"});
  return arguments;
}

TEST(InspectStreamed, EveryOutputIsTheSameInAFileAFifoStandardOutputAndMemory) {
  struct CDatabase {
    const char* m_name;
    std::string m_source;
    bool m_large;
  };
  const CDatabase databases[] = {{"animals", std::string(kAnimals), false},
                                 {"large", Large(), true}};
  for (const CDatabase& d : databases) {
    const auto file = ConvertInProcess(d.m_source, "-s");
    ASSERT_TRUE(file.has_value()) << d.m_name;
    CDatabaseView database;
    CDecodeError error;
    ASSERT_TRUE(DecodeDatabase(*file, database, error)) << DescribeDecodeError(error);
    for (const COutputKind& kind : kOutputs) {
      const std::string option = kind.m_option != nullptr ? kind.m_option : "the report";
      SCOPED_TRACE(std::string(d.m_name) + " " + option);
      const std::string held = kind.m_held(database, CPageOptions{});
      if (d.m_large) {
        EXPECT_GT(held.size(), CTextOutput::kCapacity);
      }

      CScratchDir scratch;
      scratch.Write("in.pdb", *file);
      // Standard output: the report always, a page or a source as "-".
      const CProgramResult piped = RunInspectTool(Arguments(kind, "-"));
      ASSERT_EQ(0, piped.m_status) << piped.m_stderr;
      EXPECT_EQ("", piped.m_stderr);
      EXPECT_TRUE(held == piped.m_stdout) << "standard output differs from memory";
      if (kind.m_option == nullptr) continue;

      const CProgramResult written = RunInspectTool(Arguments(kind, "out.txt"));
      ASSERT_EQ(0, written.m_status) << written.m_stderr;
      EXPECT_EQ("", written.m_stdout);
      EXPECT_TRUE(held == scratch.Read("out.txt")) << "the file differs from memory";

      ASSERT_EQ(0, ::mkfifo((scratch.Path() / "fifo").c_str(), 0600));
      CFifoReader reader(scratch.Path() / "fifo");
      const CProgramResult fed = RunInspectTool(Arguments(kind, "fifo"));
      ASSERT_EQ(0, fed.m_status) << fed.m_stderr;
      EXPECT_TRUE(held == reader.Finish()) << "the FIFO's bytes differ from memory";
      EXPECT_TRUE(fs::is_fifo(scratch.Path() / "fifo"));

      // Nothing besides the output: no temporary file left.
      EXPECT_EQ((std::vector<std::string>{"fifo", "in.pdb", "out.txt"}), scratch.List());
    }
  }
}

TEST(InspectStreamed, AWriteThatFailsPartWayLeavesNoFileAndSaysSo) {
  const auto file = ConvertInProcess(Large(), "-s");
  ASSERT_TRUE(file.has_value());
  // Limits inside the first buffer and past it: the write fails with the
  // output half made either way.
  for (const std::uint64_t limit : {std::uint64_t{1000}, std::uint64_t{300 * 1024}}) {
    for (const COutputKind& kind : kOutputs) {
      if (kind.m_option == nullptr) continue;
      for (const bool earlier : {false, true}) {
        SCOPED_TRACE(std::string(kind.m_option) + ", limit " + std::to_string(limit) +
                     (earlier ? ", over an earlier output" : ""));
        CScratchDir scratch;
        scratch.Write("in.pdb", *file);
        // An earlier output of ours, which the failed run must keep whole.
        if (earlier) {
          CProgramResult made = RunInspectTool({"in.pdb", kind.m_option, "out.txt"});
          ASSERT_EQ(0, made.m_status) << made.m_stderr;
          ASSERT_GT(scratch.Read("out.txt").size(), limit);
          scratch.Write("out.txt", scratch.Read("out.txt").substr(0, 900));
        }
        const auto before = scratch.Snapshot();
        CRunLimits limits;
        limits.m_seconds = 60;
        limits.m_fileSize = limit;
        const CProgramResult run =
            RunProgram(PLEXARY_INSPECT_BINARY, {"in.pdb", kind.m_option, "out.txt"}, limits);
        EXPECT_EQ(1, run.m_status);
        EXPECT_EQ("", run.m_stdout);
        EXPECT_EQ(
            "plexary-inspect: error: Couldn't write the output file \"out.txt\": File too large\n",
            run.m_stderr);
        EXPECT_EQ(before, scratch.Snapshot());
      }
    }
  }
}

}  // namespace
