#include "generate/generate_command.h"

#include <charconv>
#include <chrono>
#include <random>
#include <string_view>
#include <vector>

#include "generate/generator.h"
#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/source_file.h"
#include "source/encoding_detector.h"
#include "source/palm_latin.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: plexary-generate DRAFT [-o SOURCE] [--seed N] [--directions LIST]\n"
    "                        [--fill LETTERS] [--forbid FILE] [--size WxH]\n"
    "                        [--force]\n"
    "Makes the grids of the puzzles in DRAFT that have none, each word of a\n"
    "puzzle readable exactly once, and writes the source (to standard output\n"
    "without -o).\n"
    "\n"
    "Options:\n"
    "  -o SOURCE          write the source there instead of to standard output\n"
    "  --seed N           the seed of the random grids (default: a fresh one,\n"
    "                     written in the comment line at the top)\n"
    "  --directions LIST  easy (E,S), medium (E,S,SE,NE), hard (all, the default)\n"
    "                     or headings: N,NE,E,SE,S,SW,W,NW\n"
    "  --fill LETTERS     the letters of free cells (default: the puzzle's own)\n"
    "  --forbid FILE      a file of words, one a line, that must read nowhere\n"
    "  --size WxH         the grid of puzzles whose #puzzle line gives none\n"
    "                     (default: the smallest square that fits)\n"
    "  --force            replace a file that plexary-generate did not write\n"
    "                     (also -f)\n"
    "  --help             print this text\n"
    "  --version          print the version\n"
    "\n"
    "-o - is standard output. An existing file is replaced only when\n"
    "plexary-generate wrote it, as the seed comment on its first line shows,\n"
    "unless --force is given; a symbolic link is followed and the file it names\n"
    "replaced, a device or a FIFO is written into. The source is never written\n"
    "over the draft or the file of forbidden words.\n"
    "\n"
    "The draft format and what is refused: plexary-generate(1), README.md.\n";

struct COptionSlot {
  std::string_view m_name;
  std::optional<std::string> CGenerateCommand::*m_slot;
};
const COptionSlot kOptions[] = {
    {"-o", &CGenerateCommand::m_output},
    {"--seed", &CGenerateCommand::m_seed},
    {"--directions", &CGenerateCommand::m_directions},
    {"--fill", &CGenerateCommand::m_fill},
    {"--forbid", &CGenerateCommand::m_forbid},
    {"--size", &CGenerateCommand::m_size},
};

// A source of ours shows its seed comment on its first line.
constexpr std::size_t kStartLookedAt = 256;

std::string ReadWholeFile(const std::string& path, bool& found) {
  CSourceFile file;
  found = file.Open(path);
  std::string bytes;
  if (!found) return bytes;
  std::vector<std::uint8_t> buffer(1 << 16);
  while (const std::size_t read = file.Read(buffer.data(), buffer.size()))
    bytes.append(reinterpret_cast<const char*>(buffer.data()), read);
  return bytes;
}

// A text typed or read in UTF-8 becomes Palm Latin; any other is taken as
// Palm Latin already, as the converter takes its command line.
bool ToPalmLatin(std::string& text, std::string& error) {
  if (!IsMultiByteUtf8(text)) return true;
  const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(text);
  if (conversion.m_fault == CConversionFault::kNone) return true;
  error = DescribeConversionFault(conversion);
  return false;
}

std::string AsciiCase(std::string word, bool upper) {
  for (char& c : word) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word;
}

// The forbidden words of `bytes`, one a line, blanks around them dropped.
// Each is kept as written and in ASCII capitals and small letters, since
// a list of bad words seldom has the case of the grid.
bool ReadForbidden(std::string bytes, std::vector<std::string>& words, std::string& error) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (!ToPalmLatin(bytes, error)) return false;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    const std::string word(TrimLeft(TrimRight(std::string_view(bytes).substr(begin, end - begin))));
    begin = end + 1;
    if (word.empty()) continue;
    words.push_back(word);
    words.push_back(AsciiCase(word, true));
    words.push_back(AsciiCase(word, false));
  }
  return true;
}

// Each letter once, or none when a letter is a control byte.
std::optional<std::string> FillLetters(const std::string& letters) {
  std::string distinct;
  for (const char c : letters) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (distinct.find(c) == std::string::npos) distinct.push_back(c);
  }
  if (distinct.empty()) return std::nullopt;
  return distinct;
}

std::uint64_t FreshSeed() {
  std::random_device device;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Short enough to type again.
  return ((static_cast<std::uint64_t>(device()) << 20) ^ now) % 1000000000ULL;
}

bool ParseSeed(const std::optional<std::string>& text, std::uint64_t& seed, std::string& error) {
  if (!text) {
    seed = FreshSeed();
    return true;
  }
  const char* const end = text->data() + text->size();
  const auto [stop, fault] = std::from_chars(text->data(), end, seed);
  if (fault == std::errc() && stop == end && !text->empty()) return true;
  error = "The seed must be a number from 0 to 18446744073709551615: " + *text;
  return false;
}

bool ParseFill(const std::string& typed, std::optional<std::string>& fill, std::string& error) {
  std::string letters = typed;
  if (!ToPalmLatin(letters, error)) return false;
  fill = FillLetters(letters);
  if (fill) return true;
  error = "--fill needs letters, and no control characters.";
  return false;
}

bool ReadForbiddenFile(const std::string& path, std::vector<std::string>& words,
                       std::string& error) {
  bool found = false;
  const std::string bytes = ReadWholeFile(path, found);
  if (!found) {
    error = "Couldn't find the file of forbidden words: " + path;
    return false;
  }
  if (ReadForbidden(bytes, words, error)) return true;
  error = "In the file of forbidden words: " + error;
  return false;
}

// The options that shape the grids, checked, and echoed for the comment
// line in the order they are applied.
bool ParseShape(const CGenerateCommand& command, CGenerateSettings& settings, std::string& error) {
  if (command.m_directions) {
    settings.m_directions = ParseDirections(*command.m_directions);
    if (!settings.m_directions) {
      error = "Unknown directions \"" + *command.m_directions +
              "\": give easy, medium, hard or headings such as N,NE,E.";
      return false;
    }
  }
  if (command.m_size) {
    settings.m_size = ParseGridSize(*command.m_size);
    if (!settings.m_size) {
      error = "Incorrect size \"" + *command.m_size + "\": give WxH, each side from 1 to 255.";
      return false;
    }
  }
  if (command.m_fill && !ParseFill(*command.m_fill, settings.m_fill, error)) return false;
  return !command.m_forbid || ReadForbiddenFile(*command.m_forbid, settings.m_forbidden, error);
}

std::string EchoOptions(const CGenerateCommand& command) {
  std::string echo;
  const auto add = [&](std::string_view name, const std::optional<std::string>& value) {
    if (value) echo += (echo.empty() ? "" : " ") + std::string(name) + " " + *value;
  };
  add("--directions", command.m_directions);
  add("--size", command.m_size);
  add("--fill", command.m_fill);
  add("--forbid", command.m_forbid);
  return echo;
}

bool BuildSettings(const CGenerateCommand& command, CGenerateSettings& settings,
                   std::string& error) {
  if (!ParseSeed(command.m_seed, settings.m_seed, error) || !ParseShape(command, settings, error))
    return false;
  settings.m_optionsText = EchoOptions(command);
  return true;
}

// Why the source may not go to `target`: a file the run reads, or, unless
// --force, a file that is no source of ours.
std::optional<std::string> RefuseToWrite(const COutputTarget& target,
                                         const CGenerateCommand& command) {
  if (WritesOnto(target, command.m_draft) ||
      (command.m_forbid && WritesOnto(target, *command.m_forbid)))
    return "The source \"" + target.m_given + "\" would overwrite a file it is made from";
  if (command.m_force) return std::nullopt;
  return RefusalToReplace(target, kStartLookedAt, IsGeneratedSource,
                          "was not written by plexary-generate");
}

// A fault of the command line or the machine, in plexary's form.
CGenerateRun Failed(std::string message) { return {1, "", "plexary-generate: error: " + message}; }

}  // namespace

bool ParseGenerateArguments(std::span<const char* const> arguments, CGenerateCommand& command,
                            std::string& error) {
  bool haveDraft = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const COptionSlot* option = nullptr;
    for (const COptionSlot& candidate : kOptions) {
      if (candidate.m_name == argument) option = &candidate;
    }
    if (argument == "--force" || argument == "-f") {
      command.m_force = true;
    } else if (option != nullptr) {
      if (i + 1 == arguments.size()) {
        error = std::string(argument) + " needs a value.";
        return false;
      }
      command.*(option->m_slot) = arguments[++i];
    } else if (argument.size() > 1 && argument.starts_with('-')) {
      error = "Unknown option " + std::string(argument) + " (see --help).";
      return false;
    } else if (haveDraft) {
      error = "Give one draft only: " + std::string(argument);
      return false;
    } else {
      command.m_draft = argument;
      haveDraft = true;
    }
  }
  if (!haveDraft) error = "Give the draft to make the puzzles of (see --help).";
  return haveDraft;
}

CGenerateRun RunGenerate(std::span<const char* const> arguments) {
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--help")
    return {0, std::string(kUsage), ""};
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version")
    return {0, "plexary-generate " PLEXARY_VERSION "\n", ""};
  CGenerateCommand command;
  std::string error;
  if (!ParseGenerateArguments(arguments, command, error)) return Failed(error);
  CGenerateSettings settings;
  if (!BuildSettings(command, settings, error)) return Failed(error);
  bool found = false;
  const std::string draft = ReadWholeFile(command.m_draft, found);
  if (!found) return Failed("Couldn't find the draft: " + command.m_draft);

  std::optional<COutputTarget> target;
  if (command.m_output && *command.m_output != "-") {
    auto lookup = FindOutputTarget(*command.m_output);
    if (!lookup) return Failed(lookup.Fault());
    if (auto refusal = RefuseToWrite(*lookup, command)) return Failed(*refusal);
    target = std::move(*lookup);
  }

  CGenerateRun run;
  if (auto fault = GenerateSource(draft, settings, run.m_output))
    return {1, "", DescribeLineError(*fault, command.m_draft)};
  if (target) {
    COutputFile file(*target);
    file.Write(
        std::span(reinterpret_cast<const std::uint8_t*>(run.m_output.data()), run.m_output.size()));
    file.Commit();
    run.m_output.clear();
  }
  run.m_status = 0;
  return run;
}
