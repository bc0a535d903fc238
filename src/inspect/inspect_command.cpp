/*
 * Turns one command line into a checked database and the output asked for: a source, the text
 * report, or one or more pages. ParseArguments fills a CInspectRequest, PlanOutputs resolves its
 * output paths into targets, and only then does RunInspect read and decode the database and hand
 * it to the writers through WriteOutput. Faults travel up as text or as a ready outcome and end
 * the run with status 1, while file failures pass through as exceptions. That order must stay: a
 * writer may replace an existing file, so the checks on arguments, targets, database and names
 * come before the first write.
 */
#include "inspect/inspect_command.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "inspect/clue_sheet.h"
#include "inspect/database_decoder.h"
#include "inspect/html_page.h"
#include "inspect/inspect_files.h"
#include "inspect/page_options.h"
#include "inspect/puzzle_names.h"
#include "inspect/sheet_markup.h"
#include "inspect/source_check.h"
#include "inspect/source_writer.h"
#include "inspect/text_report.h"
#include "inspect/worksheet_page.h"
#include "platform/output_target.h"
#include "platform/source_file.h"

namespace {

// The raw string is closed and reopened around PLEXARY_DOC_PLACE because a macro is not expanded
// inside a literal; the adjacent literals join into one. The text itself must not contain a
// closing parenthesis directly followed by a double quote, which would end it early.
constexpr std::string_view kUsage =
    R"(Usage: plexary-inspect FILE.pdb [--html PAGE.html] [--worksheet PAGE.html]
                       [--clues PAGE.html] [--clues-key PAGE.html]
                       [--names SOURCE] [--paper a4|letter]
                       [--word-order alphabetical|source] [--force]
       plexary-inspect FILE.pdb --source SOURCE.txt [--force]

Reads a Palm database written by plexary, checks it strictly and shows what
the handheld will get: the container with its record list, the catalogue,
every puzzle with its grid and its words read back along their placements,
and every word bucket with its words and texts. The first inconsistency in
the file is reported with its offset.

Options:
  --html PAGE.html       write the answer key as a self-contained web page
                         (printable, one puzzle a page) instead of the report
  --worksheet PAGE.html  write the students' sheet: each grid without marks,
                         a name line and the word bank, one puzzle a page
  --clues PAGE.html      write the word list's hints as a sheet to fill in,
                         each with a blank of its word's length, grouped by
                         length; the answers on a page at its end
  --clues-key PAGE.html  write the clue sheet's answers on a page of their
                         own instead, so that the clue sheet has none
  --names SOURCE         head the puzzles of the pages with their names in
                         the source (else "Puzzle 1", "Puzzle 2", ...)
  --paper PAPER          lay the pages out for a4 or letter; by default the
                         paper of the locale (LC_ALL, LC_PAPER or LANG), else
                         a4
  --word-order ORDER     list each puzzle's words alphabetical (the default)
                         or in source order
  --source SOURCE.txt    write a plexary source instead of the report, which
                         plexary converts back to this database byte for
                         byte; refused, writing nothing, when no source can
  --force                replace a file that plexary-inspect did not write
                         (also -f)
  --help                 print this text
  --version              print the version

A page or a source given as - goes to standard output. An existing file is
replaced only when plexary-inspect wrote it, as its first line shows (a
page, or a source of --source), unless --force is given; a symbolic link is
followed and the file it names replaced, a device or a FIFO is written into.
Two outputs on one file, or an output on the database or the source of the
names, are refused before anything is written.

The letters of the grid that belong to a word are highlighted when the
output is a terminal and NO_COLOR is not set.
Exit status: 0 for a consistent database, 1 for any fault or failure.
The pages and the sources: plexary-inspect(1), plexary(5) and README.md
()" PLEXARY_DOC_PLACE R"().
)";

constexpr std::string_view kVersion = "plexary-inspect " PLEXARY_VERSION "\n";

// Appended to the faults of the command line. It starts with a semicolon, so a message put before
// it must not end in a full stop.
constexpr std::string_view kSeeHelp = "; see plexary-inspect --help.";

// An empty optional means the option was not given. An option given twice overwrites its slot, so
// the last value counts.
struct CInspectRequest {
  std::string m_database;
  std::optional<std::string> m_page;
  std::optional<std::string> m_worksheet;
  std::optional<std::string> m_names;
  std::optional<std::string> m_source;
  std::optional<std::string> m_clues;
  std::optional<std::string> m_cluesKey;
  // Kept as typed, like the word order; ParseArguments has parsed both once before it succeeds,
  // and PageOptions relies on that.
  std::optional<std::string> m_paper;
  std::optional<std::string> m_wordOrder;
  bool m_force = false;
};

// Where the run's outputs go, decided before anything is written.
struct CPlannedOutputs {
  // Holds a value only once PlanOutputs has accepted the target, so RunInspect tests these fields
  // rather than the request to see what to write.
  std::optional<COutputTarget> m_page;
  std::optional<COutputTarget> m_worksheet;
  std::optional<COutputTarget> m_clues;
  std::optional<COutputTarget> m_cluesKey;
  std::optional<COutputTarget> m_source;
};

// How much of an existing file is read to tell whether it is ours: a page
// carries its marker in the head, a source in its first line.
constexpr std::size_t kStartLookedAt = 1024;
// Shared by the table in PlanOutputs and the test in RefuseToWrite, which tells a source from a
// page by this text alone.
constexpr std::string_view kSourceOption = "--source";

// The status is left alone because a new CInspectOutcome already starts at 1.
CInspectOutcome Failed(const std::string& message) {
  CInspectOutcome outcome;
  outcome.m_stderr = "plexary-inspect: error: " + message + "\n";
  return outcome;
}

// Success has to be stated, as an outcome starts out as a failure.
CInspectOutcome Succeeded() {
  CInspectOutcome outcome;
  outcome.m_status = 0;
  return outcome;
}

// The request, or the outcome that ends the run at once (help, version,
// a fault of the command line), with `printed` what it prints.
std::optional<CInspectOutcome> ParseArguments(std::span<const char* const> arguments,
                                              CInspectRequest& request, std::string_view& printed) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" or an empty argument is too short to be an option and counts as a file name.
    // After "--" everything does, so "-- -x.pdb" names the file -x.pdb.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      printed = kUsage;
      // Ends the parse at once: a fault in an earlier argument has already been returned, while
      // later arguments are not looked at.
      return Succeeded();
    } else if (argument == "--version") {
      printed = kVersion;
      return Succeeded();
    } else if (argument == "--force" || argument == "-f") {
      request.m_force = true;
    } else if (argument == "--html" || argument == "--worksheet" || argument == "--names" ||
               argument == "--source" || argument == "--clues" || argument == "--clues-key") {
      // Only a missing argument is refused here. The next one is taken as the value even when it
      // starts with a dash, which is what lets "--html -" mean standard output.
      if (i + 1 == arguments.size())
        return Failed(std::string(argument) +
                      (argument == "--names"    ? " needs the name of the source"
                       : argument == "--source" ? " needs the name of the source to write"
                                                : " needs the name of the page to write") +
                      std::string(kSeeHelp));
      // The last branch stands for --names. An option added to the condition above without a
      // branch here would land in m_names.
      auto& slot = argument == "--html"        ? request.m_page
                   : argument == "--worksheet" ? request.m_worksheet
                   : argument == "--source"    ? request.m_source
                   : argument == "--clues"     ? request.m_clues
                   : argument == "--clues-key" ? request.m_cluesKey
                                               : request.m_names;
      // Stepping i past the value keeps the loop from reading it again as a database file or an
      // option.
      slot = arguments[++i];
    } else if (argument == "--paper" || argument == "--word-order") {
      if (i + 1 == arguments.size())
        return Failed(std::string(argument) +
                      (argument == "--paper" ? " needs the paper: a4 or letter"
                                             : " needs the order: alphabetical or source") +
                      std::string(kSeeHelp));
      (argument == "--paper" ? request.m_paper : request.m_wordOrder) = arguments[++i];
    } else {
      return Failed("Unknown option \"" + std::string(argument) + "\"" + std::string(kSeeHelp));
    }
  }
  if (files.empty()) return Failed("No database file given" + std::string(kSeeHelp));
  if (files.size() > 1)
    return Failed("One database file at a time, not " + std::to_string(files.size()) +
                  std::string(kSeeHelp));
  // --force is not in this list, since it applies to a source as well as to a page.
  if (request.m_source &&
      (request.m_page || request.m_worksheet || request.m_names || request.m_clues ||
       request.m_cluesKey || request.m_paper || request.m_wordOrder))
    return Failed(
        "--source writes a source, not a page: give it without --html, --worksheet, "
        "--clues, --clues-key, --names, --paper and --word-order" +
        std::string(kSeeHelp));
  // Checked here so that PageOptions can dereference the parsed value without a test of its own;
  // the same holds for the word order below.
  if (request.m_paper && !ParsePaper(*request.m_paper))
    return Failed("--paper takes a4 or letter, not \"" + *request.m_paper + "\"" +
                  std::string(kSeeHelp));
  if (request.m_wordOrder && !ParseWordOrder(*request.m_wordOrder))
    return Failed("--word-order takes alphabetical or source, not \"" + *request.m_wordOrder +
                  "\"" + std::string(kSeeHelp));
  request.m_database = files.front();
  return std::nullopt;
}

// Only the exact text "-" means standard output; a file of that name can still be given as "./-".
CResult<COutputTarget> TargetOf(const std::string& path) {
  if (path == "-") return StandardOutputTarget();
  return FindOutputTarget(path);
}

// Why the output `option` asked for may not be written to `target`, or
// none.
std::optional<std::string> RefuseToWrite(std::string_view option, const COutputTarget& target,
                                         const CInspectRequest& request) {
  const bool isSource = option == kSourceOption;
  const std::string quoted = "\"" + target.m_given + "\"";
  // This test and the next stand before the one for --force, so forcing does not allow an output
  // to overwrite an input of the same run.
  if (WritesOnto(target, request.m_database))
    return isSource ? "The source " + quoted + " would overwrite the database it is made from"
                    : "The page " + quoted + " would overwrite the database it shows";
  // The message can say "page" because ParseArguments refuses --names together with --source.
  if (request.m_names && WritesOnto(target, *request.m_names))
    return "The page " + quoted + " would overwrite the source of the names";
  // From here on the one question left is whether an existing file is ours to replace, and --force
  // answers it.
  if (request.m_force) return std::nullopt;
  if (isSource)
    return RefusalToReplace(target, kStartLookedAt, IsSourceOfOurs,
                            "was not written by plexary-inspect --source");
  return RefusalToReplace(target, kStartLookedAt, IsPageOfOurs,
                          "was not written by plexary-inspect");
}

// Where every output of the run goes, or why the run must write nothing:
// decided before the database is even read.
std::optional<std::string> PlanOutputs(const CInspectRequest& request, CPlannedOutputs& planned) {
  // Ties an option to its slots by reference, so that storing through m_target fills the caller's
  // CPlannedOutputs even though the table is const.
  struct CAsked {
    std::string_view m_option;
    const std::optional<std::string>& m_path;
    std::optional<COutputTarget>& m_target;
  };
  const CAsked asked[] = {{"--html", request.m_page, planned.m_page},
                          {"--worksheet", request.m_worksheet, planned.m_worksheet},
                          {"--clues", request.m_clues, planned.m_clues},
                          {"--clues-key", request.m_cluesKey, planned.m_cluesKey},
                          {kSourceOption, request.m_source, planned.m_source}};
  // Points into the table above, and holds only entries whose target has been stored; that is why
  // the loop may dereference before->m_target.
  std::vector<const CAsked*> earlier;
  for (const CAsked& one : asked) {
    if (!one.m_path) continue;
    auto target = TargetOf(*one.m_path);
    if (!target) return target.Fault();
    for (const CAsked* before : earlier) {
      // Places are compared, not the paths as typed. The options are named in the table's order,
      // not the command line's: "--clues a.html --html a.html" is reported as "--html and
      // --clues".
      if (before->m_target->m_place == target->m_place)
        return std::string(before->m_option) + " and " + std::string(one.m_option) +
               " would write one file, \"" + *one.m_path + "\": give each its own.";
    }
    if (auto refusal = RefuseToWrite(one.m_option, *target, request)) return refusal;
    // Moved only after RefuseToWrite has looked at it, and before the entry joins the earlier
    // ones.
    one.m_target = std::move(*target);
    earlier.push_back(&one);
  }
  return std::nullopt;
}

// The names of the puzzles in the source at `path`, or why they are not
// the database's.
CResult<std::vector<std::string>> ReadNames(const std::string& path,
                                            const CDatabaseView& database) {
  // Two kinds of failure leave here: a source that cannot be opened is thrown, while names that do
  // not fit the database come back as the result's fault.
  CSourceFile source;
  if (!source.Open(path))
    throw CInspectFileError("Couldn't open \"" + path + "\": " + source.OpenFailure());
  return ReadPuzzleNames(source, database, path);
}

// --names, --paper and --word-order do not count: given without a page option, they still leave
// the run with the text report.
bool WritesPages(const CInspectRequest& request) {
  return request.m_page || request.m_worksheet || request.m_clues || request.m_cluesKey;
}

// An explicit --paper wins; else the user's locale says, as it does for
// every program that prints.
CPageOptions PageOptions(const CInspectRequest& request, std::vector<std::string> names) {
  CPageOptions options;
  // getenv gives null for a variable that is not set, and the three are passed on as they are.
  options.m_paper =
      request.m_paper
          ? *ParsePaper(*request.m_paper)
          : PaperOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG"));
  if (request.m_wordOrder) options.m_wordOrder = *ParseWordOrder(*request.m_wordOrder);
  options.m_names = std::move(names);
  return options;
}

// Nothing is written for a database no source gives back.
CInspectOutcome WriteSourceFile(const CDatabaseView& database, const CInspectRequest& request,
                                const COutputTarget& target, CTextSink& standardOutput) {
  CDecodeError refusal;
  // Runs before WriteOutput touches the target, so a refusal leaves an existing file as it was.
  if (!CheckSourceCanBeWritten(database, refusal))
    return Failed(request.m_database +
                  ": no source converts back to this database: " + DescribeDecodeError(refusal));
  const CSourceCharset charset = ChooseSourceCharset(database);
  WriteOutput(target, standardOutput,
              [&](CTextOutput& out) { WriteSource(out, database, request.m_database, charset); });
  return Succeeded();
}

}  // namespace

CInspectOutcome RunInspect(std::span<const char* const> arguments, bool colour,
                           CTextSink& standardOutput) {
  CInspectRequest request;
  std::string_view printed;
  // An early outcome with nothing in `printed` is a fault; with text in it, it is the help or the
  // version, which is written out before the status 0 is returned.
  if (auto early = ParseArguments(arguments, request, printed)) {
    if (!printed.empty()) {
      CTextOutput out(standardOutput);
      out += printed;
      out.Flush();
    }
    return *early;
  }
  CPlannedOutputs outputs;
  if (auto refusal = PlanOutputs(request, outputs)) return Failed(*refusal);

  // A file read only as far as a database can go still has its first
  // fault told, where the decoder finds one in what was read.
  const CDatabaseFile file(request.m_database);
  CDatabaseView database;
  CDecodeError error;
  if (!DecodeDatabase(file.Bytes(), database, error)) {
    // The minimum keeps first() within the bytes there are: a 300-byte file is looked at whole, a
    // larger one up to 4096. The look is taken only after decoding failed, to give a more useful
    // message.
    const std::span<const std::uint8_t> start =
        file.Bytes().first(std::min<std::size_t>(file.Bytes().size(), 4096));
    if (LooksLikeASource({reinterpret_cast<const char*>(start.data()), start.size()}))
      return Failed(request.m_database +
                    ": this is a plexary source, not a database: convert it with plexary");
    return Failed(request.m_database + ": " + DescribeDecodeError(error));
  }
  // The size limit doubles as the offset of the first byte too many: with a largest size of 1000,
  // bytes 0 to 999 belong to the database and offset 1000 is reported.
  if (const auto passedAt = file.PassedAt())
    return Failed(request.m_database + ": " +
                  DescribeDecodeError({static_cast<std::size_t>(*passedAt),
                                       "the file goes on past the end of the largest database "
                                       "its header describes"}));

  // Can return directly, as ParseArguments lets no page option stand beside --source.
  if (outputs.m_source)
    return WriteSourceFile(database, request, *outputs.m_source, standardOutput);
  if (!WritesPages(request)) {
    // The report is the one output that uses `colour`, and it goes to standard output whatever
    // else was given.
    WriteOutput(StandardOutputTarget(), standardOutput, [&](CTextOutput& out) {
      WriteTextReport(out, database, request.m_database, colour);
    });
    return Succeeded();
  }
  // The names head the puzzles only of the database their source made.
  std::vector<std::string> names;
  if (request.m_names) {
    // Read before the first page is written, so names that do not fit leave no page behind.
    auto read = ReadNames(*request.m_names, database);
    if (!read) return Failed(read.Fault());
    names = std::move(*read);
  }
  const CPageOptions options = PageOptions(request, std::move(names));
  // The pages are written one after the other, each complete before the next starts. If a later
  // one throws, those before it stay written.
  if (outputs.m_page)
    WriteOutput(*outputs.m_page, standardOutput, [&](CTextOutput& out) {
      WriteHtmlPage(out, database, request.m_database, options);
    });
  if (outputs.m_worksheet)
    WriteOutput(*outputs.m_worksheet, standardOutput,
                [&](CTextOutput& out) { WriteWorksheetPage(out, database, options); });
  if (outputs.m_clues)
    WriteOutput(*outputs.m_clues, standardOutput, [&](CTextOutput& out) {
      // Asking for the answers on their own also changes the clue sheet, which then goes without
      // its answer page. --clues-key works without --clues too.
      WriteClueSheet(out, database, options,
                     request.m_cluesKey ? CClueAnswers::kApart : CClueAnswers::kAtTheEnd);
    });
  if (outputs.m_cluesKey)
    WriteOutput(*outputs.m_cluesKey, standardOutput,
                [&](CTextOutput& out) { WriteClueAnswers(out, database, options); });
  return Succeeded();
}
