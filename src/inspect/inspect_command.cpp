#include "inspect/inspect_command.h"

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
#include "inspect/source_writer.h"
#include "inspect/text_report.h"
#include "inspect/worksheet_page.h"

namespace {

constexpr std::string_view kUsage =
    R"(Usage: plexary-inspect FILE.pdb [--html PAGE.html] [--worksheet PAGE.html]
                       [--clues PAGE.html] [--clues-key PAGE.html]
                       [--names SOURCE] [--paper a4|letter]
                       [--word-order alphabetical|source]
       plexary-inspect FILE.pdb --source SOURCE.txt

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
  --help                 print this text
  --version              print the version

The letters of the grid that belong to a word are highlighted when the
output is a terminal and NO_COLOR is not set.
Exit status: 0 for a consistent database, 1 for any fault or failure.
)";

constexpr std::string_view kVersion = "plexary-inspect " PLEXARY_VERSION "\n";

constexpr std::string_view kSeeHelp = "; see plexary-inspect --help.";

struct CInspectRequest {
  std::string m_database;
  std::optional<std::string> m_page;
  std::optional<std::string> m_worksheet;
  std::optional<std::string> m_names;
  std::optional<std::string> m_source;
  std::optional<std::string> m_clues;
  std::optional<std::string> m_cluesKey;
  std::optional<std::string> m_paper;
  std::optional<std::string> m_wordOrder;
};

CInspectOutcome Failed(const std::string& message) {
  CInspectOutcome outcome;
  outcome.m_stderr = "Error: " + message + "\n";
  return outcome;
}

CInspectOutcome Printed(std::string_view text) {
  CInspectOutcome outcome;
  outcome.m_status = 0;
  outcome.m_stdout = text;
  return outcome;
}

// The request, or the outcome that ends the run at once (help, version,
// a fault of the command line).
std::optional<CInspectOutcome> ParseArguments(std::span<const char* const> arguments,
                                              CInspectRequest& request) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      return Printed(kUsage);
    } else if (argument == "--version") {
      return Printed(kVersion);
    } else if (argument == "--html" || argument == "--worksheet" || argument == "--names" ||
               argument == "--source" || argument == "--clues" || argument == "--clues-key") {
      if (i + 1 == arguments.size())
        return Failed(std::string(argument) +
                      (argument == "--names"    ? " needs the name of the source"
                       : argument == "--source" ? " needs the name of the source to write"
                                                : " needs the name of the page to write") +
                      std::string(kSeeHelp));
      auto& slot = argument == "--html"        ? request.m_page
                   : argument == "--worksheet" ? request.m_worksheet
                   : argument == "--source"    ? request.m_source
                   : argument == "--clues"     ? request.m_clues
                   : argument == "--clues-key" ? request.m_cluesKey
                                               : request.m_names;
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
  if (request.m_source &&
      (request.m_page || request.m_worksheet || request.m_names || request.m_clues ||
       request.m_cluesKey || request.m_paper || request.m_wordOrder))
    return Failed(
        "--source writes a source, not a page: give it without --html, --worksheet, "
        "--clues, --clues-key, --names, --paper and --word-order" +
        std::string(kSeeHelp));
  if (request.m_paper && !ParsePaper(*request.m_paper))
    return Failed("--paper takes a4 or letter, not \"" + *request.m_paper + "\"" +
                  std::string(kSeeHelp));
  if (request.m_wordOrder && !ParseWordOrder(*request.m_wordOrder))
    return Failed("--word-order takes alphabetical or source, not \"" + *request.m_wordOrder +
                  "\"" + std::string(kSeeHelp));
  request.m_database = files.front();
  return std::nullopt;
}

bool WritesPages(const CInspectRequest& request) {
  return request.m_page || request.m_worksheet || request.m_clues || request.m_cluesKey;
}

// An explicit --paper wins; else the user's locale says, as it does for
// every program that prints.
CPageOptions PageOptions(const CInspectRequest& request) {
  CPageOptions options;
  options.m_paper =
      request.m_paper
          ? *ParsePaper(*request.m_paper)
          : PaperOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG"));
  if (request.m_wordOrder) options.m_wordOrder = *ParseWordOrder(*request.m_wordOrder);
  if (request.m_names) options.m_names = ReadPuzzleNames(ReadWholeFile(*request.m_names));
  return options;
}

// Nothing is written for a database no source gives back.
CInspectOutcome WriteSource(const CDecodedDatabase& database, const CInspectRequest& request) {
  std::string source;
  CDecodeError refusal;
  if (!MakeSource(database, request.m_database, source, refusal))
    return Failed(request.m_database +
                  ": no source converts back to this database: " + DescribeDecodeError(refusal));
  ReplaceFile(*request.m_source, source);
  return Printed("");
}

}  // namespace

CInspectOutcome RunInspect(std::span<const char* const> arguments, bool colour) {
  CInspectRequest request;
  if (auto early = ParseArguments(arguments, request)) return *early;
  for (const auto& page :
       {request.m_page, request.m_worksheet, request.m_clues, request.m_cluesKey}) {
    if (!page) continue;
    if (IsSameFile(*page, request.m_database))
      return Failed("The page \"" + *page + "\" would overwrite the database it shows");
    if (request.m_names && IsSameFile(*page, *request.m_names))
      return Failed("The page \"" + *page + "\" would overwrite the source of the names");
  }
  if (request.m_source && IsSameFile(*request.m_source, request.m_database))
    return Failed("The source \"" + *request.m_source +
                  "\" would overwrite the database it is made from");

  const std::string file = ReadWholeFile(request.m_database);
  CDecodedDatabase database;
  CDecodeError error;
  if (!DecodeDatabase(file, database, error))
    return Failed(request.m_database + ": " + DescribeDecodeError(error));

  if (request.m_source) return WriteSource(database, request);
  if (!WritesPages(request)) return Printed(FormatTextReport(database, request.m_database, colour));
  const CPageOptions options = PageOptions(request);
  if (request.m_page)
    ReplaceFile(*request.m_page, FormatHtmlPage(database, request.m_database, options));
  if (request.m_worksheet)
    ReplaceFile(*request.m_worksheet, FormatWorksheetPage(database, options));
  if (request.m_clues)
    ReplaceFile(*request.m_clues, FormatClueSheet(database, options,
                                                  request.m_cluesKey ? CClueAnswers::kApart
                                                                     : CClueAnswers::kAtTheEnd));
  if (request.m_cluesKey) ReplaceFile(*request.m_cluesKey, FormatClueAnswers(database, options));
  return Printed("");
}
