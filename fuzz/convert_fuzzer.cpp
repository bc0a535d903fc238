// libFuzzer target: a whole conversion in-process. The input's first line
// is the option text behind the source path, the rest is the source file.
// Whatever the bytes, a run must end either with status 0 and one
// database that decodes and keeps every invariant, or with status 1, an
// error message and the directory exactly as it was. Any breach aborts,
// which libFuzzer reports as a crash with the input that caused it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/converter.h"
#include "database_invariants.h"
#include "inspect/database_decoder.h"
#include "platform/console.h"
#include "private_directory.h"
#include "source/palm_latin_case.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSourceName = "source.txt";

[[noreturn]] void Violated(const std::string& what) {
  std::fprintf(stderr, "\n*** invariant violated: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// What a run showed: the success line, or an error or warning with the
// line it names.
struct CShown {
  bool m_success = false;
  bool m_error = false;
  std::optional<std::string> m_file;
  std::uint32_t m_line = 0;
  std::string m_consoleLine;
};

class CKeepingConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view) override {
    CShown shown;
    shown.m_success = caption == kCaptionSuccess;
    m_shown.push_back(shown);
  }
  void Report(const CDiagnostic& diagnostic) override {
    CShown shown;
    shown.m_error = diagnostic.m_severity == CSeverity::kError;
    shown.m_file = diagnostic.m_file;
    shown.m_line = diagnostic.m_line;
    AppendConsoleLine(shown.m_consoleLine, diagnostic);
    m_shown.push_back(shown);
  }
  std::vector<CShown> m_shown;
};

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Violated("cannot write the source file");
}

// The lowest descriptor free now: a run that leaks one raises it.
int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) Violated("cannot open /dev/null");
  ::close(fd);
  return fd;
}

// The source, and the same with every byte 0xA0-0xFF written as the UTF-8
// of the character it shows on the handheld, so a text of the database can
// be found in a UTF-8 source too. Bytes 0x80-0x9F map to characters of
// other numbers; a text holding one is not looked for in a UTF-8 source.
class CSourceText {
 public:
  CSourceText(std::string_view source, bool caseFolded)
      : m_source(caseFolded ? Folded(source) : std::string(source)), m_caseFolded(caseFolded) {}

  bool Holds(std::string_view text) const {
    const std::string wanted = m_caseFolded ? Folded(text) : std::string(text);
    if (m_source.find(wanted) != std::string::npos) return true;
    // Case options change the letters above ASCII too. Folded byte by byte
    // as Palm Latin, an 8-bit source shows them; a UTF-8 source would have
    // to be decoded first, which this check does not do.
    if (m_caseFolded && std::any_of(wanted.begin(), wanted.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      return true;
    std::string utf8;
    for (char c : wanted) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x80 && byte < 0xA0) return true;  // cannot tell cheaply
      if (byte < 0x80) {
        utf8.push_back(c);
      } else {
        utf8.push_back(static_cast<char>(0xC0 | byte >> 6));
        utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      }
    }
    return m_source.find(utf8) != std::string::npos;
  }

 private:
  // Folded as the case options fold: every Palm Latin letter with a
  // partner to its small form.
  static std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = static_cast<char>(PalmLatinLower(static_cast<std::uint8_t>(c)));
    return folded;
  }

  std::string m_source;
  bool m_caseFolded;
};

// True when `word` lies at `placement`; compared in place, since the check
// below asks this of every cell and direction of the grid.
bool Spells(const CDecodedPuzzle& puzzle, const CDecodedPlacement& placement,
            std::string_view word) {
  if (!PlacementFits(placement, puzzle.m_width, puzzle.m_height)) return false;
  const CCompassStep step = kCompassSteps[placement.m_direction];
  for (std::size_t i = 0; i < word.size(); ++i) {
    const int offset = static_cast<int>(i);
    if (puzzle.CellAt(placement.m_column + offset * step.m_column,
                      placement.m_row + offset * step.m_row) != word[i])
      return false;
  }
  return true;
}

// The placement at which the locator must find `word`: the first in the
// order of start columns, then rows, then directions 0 to 7.
bool IsFirstOccurrence(const CDecodedPuzzle& puzzle, const CDecodedPlacement& placement,
                       std::string_view word) {
  for (int column = 0; column < puzzle.m_width; ++column) {
    for (int row = 0; row < puzzle.m_height; ++row) {
      for (std::uint8_t direction = 0; direction < kCompassSteps.size(); ++direction) {
        const CDecodedPlacement candidate{static_cast<std::uint8_t>(column),
                                          static_cast<std::uint8_t>(row), placement.m_length,
                                          direction};
        if (candidate == placement) return true;
        if (Spells(puzzle, candidate, word)) return false;
      }
    }
  }
  return false;
}

// The database against the source it came from: every grid row, puzzle
// word, info text and bucket text stands in the source as written, and
// every bucket word too, unless the strip option may have changed it.
void CheckAgainstSource(const CDecodedDatabase& database, std::string_view options,
                        std::string_view source) {
  const CSourceText exact(source, false);
  const CSourceText folded(source, true);
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  if (!exact.Holds(catalogue.m_info)) Violated("the info text is not in the source");
  for (std::size_t p = 0; p < catalogue.m_puzzles.size(); ++p) {
    const CDecodedPuzzle& puzzle = catalogue.m_puzzles[p];
    const std::string which = "puzzle " + std::to_string(p + 1);
    for (std::size_t row = 0; row < puzzle.m_height; ++row)
      if (!exact.Holds(
              std::string_view(puzzle.m_grid).substr(row * puzzle.m_width, puzzle.m_width)))
        Violated(which + ": a grid row is not in the source");
    std::vector<std::string> words;
    for (const auto& placement : puzzle.m_placements) {
      std::string word = SpellPlacement(puzzle, placement);
      if (!exact.Holds(word)) Violated(which + ": the word " + word + " is not in the source");
      if (!IsFirstOccurrence(puzzle, placement, word))
        Violated(which + ": the word " + word + " is not placed where it occurs first");
      if (std::find(words.begin(), words.end(), word) != words.end())
        Violated(which + ": the word " + word + " is listed twice");
      words.push_back(std::move(word));
    }
  }
  const bool mayStrip = options.find('r') != std::string_view::npos;
  for (const auto& bucket : database.m_buckets) {
    for (const auto& entry : bucket.m_entries) {
      if (!exact.Holds(entry.m_text))
        Violated("the text of " + entry.m_word + " is not in the source");
      if (!mayStrip && !folded.Holds(entry.m_word))
        Violated("the word " + entry.m_word + " is not in the source");
    }
  }
}

// The outcome the run showed: at most one, and last; an error names a line
// the source has.
// A run that succeeds ends with its one success line and tells no error;
// one that fails tells its errors, each of the source in the form
// FILE:LINE: error: TEXT at a line of the source, up to the most a run
// tells and the line that says it stopped there, and no success line.
void CheckOutcome(int status, const std::vector<CShown>& shown, std::string_view source) {
  std::size_t successes = 0;
  std::size_t errors = 0;
  const std::size_t lines =
      static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) + 1;
  for (const auto& entry : shown) {
    if (entry.m_consoleLine.find('\n') != std::string::npos)
      Violated("a diagnostic took more than one console line");
    if (entry.m_success) ++successes;
    if (!entry.m_error) continue;
    ++errors;
    if (!entry.m_file) continue;
    if (entry.m_line > lines) Violated("an error names a line beyond the source");
    if (!entry.m_consoleLine.starts_with(*entry.m_file + ":" + std::to_string(entry.m_line) +
                                         ": error: "))
      Violated("an error of the source is not in the form FILE:LINE: error: TEXT");
  }
  if (successes + errors == 0) return;  // a silent run
  if (successes > 1 || (successes == 1 && errors > 0))
    Violated("the run reported more than one outcome");
  if (errors > kMostErrors + 1) Violated("the run told more errors than a run tells");
  const CShown& last = shown.back();
  if (status == 0 && !last.m_success)
    Violated("a successful run did not end with its success line");
  if (status == 1 && (successes != 0 || errors == 0)) Violated("a failed run told no error");
}

void CheckDatabase(const std::string& file, std::string_view options, std::string_view source) {
  CDecodedDatabase database;
  CDecodeError error;
  if (!DecodeDatabase(file, database, error))
    Violated("the written database does not decode: " + DescribeDecodeError(error));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  const std::string broken = FindBrokenInvariant({bytes, file.size()}, database);
  if (!broken.empty()) Violated("the written database: " + broken);
  CheckAgainstSource(database, options, source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A function-local object, so that the directory is made on first use
  // and removed when the fuzzer exits.
  static const CPrivateDirectory directory;
  const CInside inside(directory);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view options = input.substr(0, lineEnd);
  const std::string_view source =
      lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);

  const std::string sourceName(kSourceName);
  WriteFile(sourceName, source);
  // Run reads the command line up to its first NUL, as the program would.
  const std::string commandLine = "\"" + sourceName + "\" " + std::string(options);

  const int freeBefore = LowestFreeDescriptor();
  CKeepingConsole console;
  int status;
  {
    CConverter converter(console);
    status = converter.Run(commandLine.c_str());
  }
  if (LowestFreeDescriptor() != freeBefore) Violated("the run left a file open");
  if (status != 0 && status != 1) Violated("exit status " + std::to_string(status));
  CheckOutcome(status, console.m_shown, source);
  if (ReadFile(sourceName) != source) Violated("the source file was changed");

  std::vector<std::string> written = directory.List();
  std::erase(written, sourceName);
  if (status == 1 && !written.empty()) Violated("a failed run left " + written.front() + " behind");
  if (status == 0) {
    if (written.size() != 1)
      Violated("a successful run wrote " + std::to_string(written.size()) + " files");
    if (!fs::is_regular_file(written.front())) Violated("the output is not a regular file");
    CheckDatabase(ReadFile(written.front()), options, source);
  }
  directory.Empty();
  return 0;
}
