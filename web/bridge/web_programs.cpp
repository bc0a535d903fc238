/*
 * Runs the program cores inside the module and gathers what they print, their exit status and
 * their diagnostics into one CWebOutcome. The converter fills it through CWebConsole as it goes;
 * the other runners collect stderr text first and have AddDiagnosticLines split it. Exceptions
 * caught on the way end in Failed, which adds one more error. The outcome starts at status 1, so a
 * run counts as failed until something sets another status.
 */
#include "web_programs.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/converter.h"
#include "database_json.h"
#include "generate/generate_command.h"
#include "inspect/database_decoder.h"
#include "inspect/inspect_command.h"
#include "inspect/inspect_files.h"
#include "inspect/puzzle_names.h"
#include "platform/memory_bytes.h"
#include "platform/source_file.h"
#include "platform/terminal_text.h"

namespace {

// The database output that keeps each file in memory, by its name.
class CMemoryFiles final : public CDatabaseOutput {
 public:
  explicit CMemoryFiles(std::vector<CWebFile>& files) : m_files(files) {}
  void Replace(const std::string& fileName, const std::function<void(CByteSink&)>& write) override {
    // The file is added only after write has returned, so an exception leaves no partial entry.
    // Two calls with one name give two entries.
    CStringSink sink;
    write(sink);
    m_files.push_back({fileName, std::move(sink.m_bytes)});
  }

 private:
  // Private to CMemoryFiles and distinct from the CStringSink that RunInspectProgram uses, which
  // collects in m_text.
  struct CStringSink final : CByteSink {
    void Put(std::span<const std::uint8_t> bytes) override {
      m_bytes.append(bytes.begin(), bytes.end());
    }
    std::string m_bytes;
  };
  std::vector<CWebFile>& m_files;
};

// A failure of the machine, as the program's entry point prints it.
void Failed(CWebOutcome& outcome, std::string_view prefix, const std::exception& failure) {
  // The diagnostic gets the message without the prefix that stderr shows. Earlier output stays, as
  // this appends.
  const std::string text = failure.what();
  outcome.m_stderr.append(prefix);
  outcome.m_stderr += text;
  outcome.m_stderr += '\n';
  outcome.m_diagnostics.push_back({CSeverity::kError, std::nullopt, 0, text});
  outcome.m_status = 1;
}

// Each line of what a program printed on stderr, as diagnostics.
void AddDiagnosticLines(CWebOutcome& outcome, std::string_view file) {
  // This view looks into m_stderr, which must not change during the loop; only m_diagnostics
  // grows. "a\n\nb" gives two diagnostics, as empty lines are skipped and the last line needs no
  // newline.
  std::string_view rest = outcome.m_stderr;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (!line.empty()) outcome.m_diagnostics.push_back(DiagnosticOfLine(line, file));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

CWebOutcome RunConverterProgram(std::span<const char* const> arguments, bool inMemory,
                                std::optional<std::span<const std::uint8_t>> source) {
  CWebOutcome outcome;
  if (const auto information = InformationRequest(arguments)) {
    outcome.m_stdout = *information;
    outcome.m_status = 0;
    return outcome;
  }
  try {
    // The console stores diagnostics as values while the converter runs, so this runner needs no
    // AddDiagnosticLines.
    CWebConsole console(outcome);
    CFileOutput file;
    CMemoryFiles memory(outcome.m_files);
    // The cast gives both branches one type, so the expression refers to the chosen output itself.
    CConverter converter(console, inMemory ? static_cast<CDatabaseOutput&>(memory) : file);
    const CCommandLine commandLine = ParseArguments(arguments);
    if (source) {
      CMemoryBytes stream(*source);
      outcome.m_status = converter.Run(commandLine, stream);
    } else {
      outcome.m_status = converter.Run(commandLine);
    }
  } catch (const std::exception& failure) {
    Failed(outcome, "plexary: error: ", failure);
  }
  return outcome;
}

CWebOutcome RunInspectProgram(std::span<const char* const> arguments, bool colour) {
  CWebOutcome outcome;
  // What it printed before a failure stays printed, as on a terminal.
  CStringSink standardOutput;
  try {
    CInspectOutcome run = RunInspect(arguments, colour, standardOutput);
    outcome.m_status = run.m_status;
    outcome.m_stderr = std::move(run.m_stderr);
    AddDiagnosticLines(outcome, "");
  } catch (const std::exception& failure) {
    Failed(outcome, "plexary-inspect: error: ", failure);
  }
  outcome.m_stdout = std::move(standardOutput.m_text);
  return outcome;
}

CWebOutcome RunGenerateProgram(std::span<const char* const> arguments) {
  CWebOutcome outcome;
  try {
    CGenerateRun run = RunGenerate(arguments);
    outcome.m_status = run.m_status;
    // As the program prints them: the usage or the source, and each
    // message as one terminal line.
    outcome.m_stdout = std::move(run.m_output) + run.m_source.Joined();
    for (const std::string& message : run.m_messages)
      outcome.m_stderr += OneTerminalLine(message) + "\n";
    if (!run.m_messages.empty()) {
      // The draft's name, to tell its line errors from the others.
      CGenerateCommand command;
      std::string ignored;
      // The arguments are parsed a second time for m_draft alone; the result and any message are
      // dropped because the run's own messages are already in stderr.
      ParseGenerateArguments(arguments, command, ignored);
      AddDiagnosticLines(outcome, command.m_draft);
    }
  } catch (const std::exception& failure) {
    Failed(outcome, "plexary-generate: error: ", failure);
  }
  return outcome;
}

CWebOutcome RunDescribeProgram(std::span<const char* const> arguments) {
  CWebOutcome outcome;
  // The size is tested first, so arguments[1] is read only when it exists. Two arguments match
  // neither form and give the usage line with status 1.
  const bool withNames = arguments.size() == 3 && std::string_view(arguments[1]) == "--names";
  if (arguments.size() != 1 && !withNames) {
    outcome.m_stderr = "Error: Give the database, and optionally --names SOURCE\n";
    AddDiagnosticLines(outcome, "");
    return outcome;
  }
  try {
    const std::string path = arguments[0];
    const CDatabaseFile file(path);
    CDatabaseView database;
    CDecodeError error;
    if (const auto passedAt = file.PassedAt()) {
      error = {static_cast<std::size_t>(*passedAt),
               "the file goes on past the end of the largest database its header describes"};
    }
    // PassedAt is tested first, so a file that goes on too far is not decoded and the error set
    // above stays.
    if (file.PassedAt() || !DecodeDatabase(file.Bytes(), database, error)) {
      outcome.m_stderr = "Error: " + path + ": " + DescribeDecodeError(error) + "\n";
      AddDiagnosticLines(outcome, "");
      return outcome;
    }
    // Names from a source that did not make the database would head the
    // wrong grids: the play panel goes without them then.
    std::vector<std::string> names;
    if (withNames) {
      CSourceFile source;
      // A source that cannot be opened or read is no failure: names stays empty and the puzzles
      // are called "Puzzle 1", "Puzzle 2" and so on.
      if (source.Open(arguments[2])) {
        auto read = ReadPuzzleNames(source, database, arguments[2]);
        if (read) names = std::move(*read);
      }
    }
    outcome.m_stdout = DatabaseJson(database, names);
    // Set after the JSON is built, so an exception there still ends with status 1.
    outcome.m_status = 0;
  } catch (const std::exception& failure) {
    Failed(outcome, "Error: ", failure);
  }
  return outcome;
}
