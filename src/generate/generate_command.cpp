/*
 * Carries one run from its arguments to a made source and its messages. The options are first
 * collected as plain texts and checked afterwards, so their order on the command line does not
 * matter. Then the draft is opened, the target of -o looked up and, where needed, refused, and
 * only after that are the grids made, so that a bad target is told before the long work. A stage
 * that fails ends the run with status 1 and a message. The source made points into the draft's
 * bytes, which therefore have to live as long as it does.
 */
#include "generate/generate_command.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>
#include <string_view>
#include <vector>

#include "generate/generator.h"
#include "generate/held_file.h"
#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/terminal_text.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: plexary-generate DRAFT [-o SOURCE] [--seed N] [--directions LIST]\n"
    "                        [--fill LETTERS] [--forbid FILE] [--size WxH]\n"
    "                        [--case upper|lower|keep] [--force]\n"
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
    "  --fill LETTERS     the letters of free cells, each as often as given\n"
    "                     (default: the puzzle's own, as often as its words\n"
    "                     use them)\n"
    "  --forbid FILE      a file of words, one a line, that must read nowhere\n"
    "  --size WxH         the grid of puzzles whose #puzzle line gives none\n"
    "                     (default: the smallest square that fits)\n"
    "  --case CASE        upper (the default), lower or keep: the case of the\n"
    "                     puzzle words, written back so, and of the fill\n"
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
    "The draft format and what is refused: plexary-generate(1), plexary(5) and\n"
    "README.md (" PLEXARY_DOC_PLACE ").\n";

// An option that takes a value, and the member its text goes to. The pointer to a member lets one
// loop in ParseGenerateArguments serve all of them.
struct COptionSlot {
  std::string_view m_name;
  std::optional<std::string> CGenerateCommand::*m_slot;
};
// --force is not here, as it takes no value. A new option that shapes the grids also needs its
// check in ParseShape and its place in EchoOptions, or the seed comment would no longer repeat the
// run.
const COptionSlot kOptions[] = {
    {"-o", &CGenerateCommand::m_output},
    {"--seed", &CGenerateCommand::m_seed},
    {"--directions", &CGenerateCommand::m_directions},
    {"--fill", &CGenerateCommand::m_fill},
    {"--forbid", &CGenerateCommand::m_forbid},
    {"--size", &CGenerateCommand::m_size},
    {"--case", &CGenerateCommand::m_case},
};

// A source of ours shows its seed comment on its first line.
constexpr std::size_t kStartLookedAt = 256;

// A text typed in UTF-8 becomes Palm Latin; any other is taken as Palm
// Latin already, as the converter takes its command line.
bool ToPalmLatin(std::string& text, std::string& error) {
  if (!IsMultiByteUtf8(text)) return true;
  const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(text);
  if (conversion.m_fault == CConversionFault::kNone) return true;
  error = DescribeConversionFault(conversion);
  return false;
}

// Mixes the random device with the clock, since the standard lets a random_device give the same
// numbers in every run. The shift leaves the low 20 bits to the clock alone, and the remainder
// keeps the seed to nine digits at most.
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
  // from_chars takes no leading blank or plus sign, and no minus for an unsigned number. It stops
  // at the first character that is no digit, so 12x is refused because `stop` is not at the end;
  // 18446744073709551616 is refused as out of range.
  const auto [stop, fault] = std::from_chars(text->data(), end, seed);
  if (fault == std::errc() && stop == end && !text->empty()) return true;
  error = "The seed must be a number from 0 to 18446744073709551615: " + *text;
  return false;
}

bool ParseFill(const std::string& typed, std::optional<std::string>& fill, std::string& error) {
  std::string letters = typed;
  if (!ToPalmLatin(letters, error)) return false;
  // The test runs on the converted bytes. Without the cast, a letter above 0x7F would be negative
  // where char is signed and would count as a control character.
  const bool control = std::any_of(letters.begin(), letters.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (letters.empty() || control) {
    error = "--fill needs letters, and no control characters.";
    return false;
  }
  fill = letters;
  return true;
}

// A value the seed comment cannot carry: it would end the comment's line
// or the whole source.
bool BreaksTheLine(std::string_view value) {
  return value.find_first_of("\n\r\x1A") != std::string_view::npos;
}

// A fault of the command line or the machine, in plexary's form.
CGenerateRun Failed(const std::string& message) {
  // The status keeps its default of 1, and the run has no output.
  CGenerateRun run;
  run.m_messages.push_back("plexary-generate: error: " + message);
  return run;
}

// Returns the failed run, or nothing once the words are in `settings`. The case must be settled
// before, because the words are stored in the forms that m_case allows.
std::optional<CGenerateRun> ReadForbiddenFile(const std::string& path,
                                              CGenerateSettings& settings) {
  // Refused before the file is opened, since EchoOptions puts this path into the seed comment as
  // it was typed. The letters of --fill need no such test: ParseFill refuses every control
  // character.
  if (BreaksTheLine(path))
    return Failed("The path of --forbid \"" + ShowOutsideText(path) +
                  "\" holds a line break or the byte 0x1A, which the seed comment of the source "
                  "could not carry: give the file another name.");
  // Held for this call only: the forbidden words are kept as strings of their own, not as views of
  // these bytes.
  CHeldFile file;
  switch (file.Open(path, kLargestForbiddenFile)) {
    case CHeldFile::COpened::kNotFound:
      return Failed("Couldn't find the file of forbidden words: " + path);
    case CHeldFile::COpened::kTooLarge:
      // The size told here has to follow kLargestForbiddenFile.
      return Failed("The file of forbidden words \"" + path +
                    "\" is larger than 1 MiB, the most it may hold: keep out fewer words.");
    case CHeldFile::COpened::kHeld:
      break;
  }
  settings.m_forbiddenFile = path;
  if (auto fault = CForbiddenWords::Read(file.Bytes(), settings.m_case, settings.m_forbidden)) {
    CGenerateRun run;
    // The fault has a line of the forbidden file, so it is described with that path and not
    // through Failed.
    run.m_messages.push_back(DescribeLineError(*fault, path));
    return run;
  }
  return std::nullopt;
}

// The options that shape the grids, checked.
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
    const CSizeText size = ParseGridSize(*command.m_size);
    if (!size.m_size) {
      // The parser's own reason is shown when it gives one, and the general hint otherwise.
      error = "Incorrect size \"" + *command.m_size +
              "\": " + (size.m_fault.empty() ? "give WxH, such as 15x12" : size.m_fault) + ".";
      return false;
    }
    settings.m_size = size.m_size;
  }
  if (command.m_case) {
    const auto letterCase = ParseLetterCase(*command.m_case);
    if (!letterCase) {
      error = "Unknown case \"" + *command.m_case + "\": give upper, lower or keep.";
      return false;
    }
    settings.m_case = *letterCase;
  }
  // Without --fill, m_fill stays unset and the check passes.
  return !command.m_fill || ParseFill(*command.m_fill, settings.m_fill, error);
}

// `value` as a POSIX shell reads it back, whatever it holds.
std::string ShellQuoted(std::string_view value) {
  std::string quoted = "'";
  // Between single quotes a shell takes everything literally but the single quote itself, so that
  // one closes the quotes, follows escaped and opens them again: don't becomes 'don'\''t'.
  for (const char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The options that shaped the grids, in the order they are applied, each
// quoted, so that typing the comment's line again makes the same grids.
std::string EchoOptions(const CGenerateCommand& command) {
  // The values are repeated as typed, not as parsed: --size 15x12 with --case keep gives --size
  // '15x12' --case 'keep'. -o and --force do not shape the grids and are left out; the seed is put
  // in front by SeedComment.
  std::string echo;
  const auto add = [&](std::string_view name, const std::optional<std::string>& value) {
    if (value) echo += (echo.empty() ? "" : " ") + std::string(name) + " " + ShellQuoted(*value);
  };
  add("--directions", command.m_directions);
  add("--size", command.m_size);
  add("--fill", command.m_fill);
  add("--forbid", command.m_forbid);
  add("--case", command.m_case);
  return echo;
}

std::optional<CGenerateRun> BuildSettings(const CGenerateCommand& command,
                                          CGenerateSettings& settings) {
  std::string error;
  // ParseShape has to come before the forbidden file is read, because it sets the case the words
  // are stored in. The first fault found is the only one told.
  if (!ParseSeed(command.m_seed, settings.m_seed, error) || !ParseShape(command, settings, error))
    return Failed(error);
  if (command.m_forbid) {
    if (auto failed = ReadForbiddenFile(*command.m_forbid, settings)) return failed;
  }
  settings.m_optionsText = EchoOptions(command);
  return std::nullopt;
}

// Why the source may not go to `target`: a file the run reads, or, unless
// --force, a file that is no source of ours.
std::optional<std::string> RefuseToWrite(const COutputTarget& target,
                                         const CGenerateCommand& command) {
  // Asked before --force is looked at, so --force does not lift this refusal.
  if (WritesOnto(target, command.m_draft) ||
      (command.m_forbid && WritesOnto(target, *command.m_forbid)))
    return "The source \"" + target.m_given + "\" would overwrite a file it is made from";
  if (command.m_force) return std::nullopt;
  return RefusalToReplace(target, kStartLookedAt, IsGeneratedSource,
                          "was not written by plexary-generate");
}

// Returns the message of a fault, or nothing when the draft is held. The caller owns `draft`, as
// its bytes are needed long after this call.
std::optional<std::string> HoldDraft(const std::string& path, CHeldFile& draft) {
  switch (draft.Open(path, kLargestDraft)) {
    case CHeldFile::COpened::kNotFound:
      return "Couldn't find the draft: " + path;
    case CHeldFile::COpened::kTooLarge:
      // The size told here has to follow kLargestDraft.
      return "The draft \"" + path +
             "\" is larger than 256 MiB, the most a draft may hold: split it into drafts of "
             "fewer puzzles.";
    case CHeldFile::COpened::kHeld:
      break;
  }
  return std::nullopt;
}

CGenerateRun Informed(std::string text, std::string name) {
  CGenerateRun run;
  run.m_status = 0;
  run.m_output = std::move(text);
  run.m_outputName = std::move(name);
  return run;
}

}  // namespace

// Sorts the arguments into `command` without judging the values. An option given twice keeps its
// last value, while a second draft is refused. On a fault, `command` may be partly filled.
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
      // The next argument is the value whatever it looks like, even one that starts with a dash,
      // so only the end of the line leaves an option without one.
      if (i + 1 == arguments.size()) {
        error = std::string(argument) + " needs a value.";
        return false;
      }
      // Stepping `i` here keeps the value from being read as an argument of its own.
      command.*(option->m_slot) = arguments[++i];
    } else if (argument.size() > 1 && argument.starts_with('-')) {
      // A single dash is too short for this branch and is taken as the name of the draft.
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
  // Answered only as the sole argument. Beside others, --help and --version reach the parser,
  // which knows neither as an option.
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--help")
    return Informed(std::string(kUsage), "the usage");
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version")
    return Informed("plexary-generate " PLEXARY_VERSION "\n", "the version");
  CGenerateCommand command;
  std::string error;
  if (!ParseGenerateArguments(arguments, command, error)) return Failed(error);
  CGenerateSettings settings;
  if (auto failed = BuildSettings(command, settings)) return std::move(*failed);
  // On the heap, so that the held file stays where it is when its ownership passes to the returned
  // run.
  auto draft = std::make_unique<CHeldFile>();
  if (auto fault = HoldDraft(command.m_draft, *draft)) return Failed(*fault);

  std::optional<COutputTarget> target;
  // No target means standard output, both without -o and with a single dash.
  if (command.m_output && *command.m_output != "-") {
    auto lookup = FindOutputTarget(*command.m_output);
    if (!lookup) return Failed(lookup.Fault());
    if (auto refusal = RefuseToWrite(*lookup, command)) return Failed(*refusal);
    target = std::move(*lookup);
  }

  CGenerateRun run;
  // m_source receives pieces, some of them views of the draft's bytes, so `draft` must stay open
  // until they are written.
  const CGenerated generated = GenerateSource(draft->Bytes(), settings, run.m_source);
  for (const CLineError& warning : generated.m_warnings)
    run.m_messages.push_back(DescribeLineWarning(warning, command.m_draft));
  // GenerateSource has already emptied the source here. The warnings stay in front of the error,
  // the status stays 1 and the target has not been touched.
  if (generated.m_fault) {
    run.m_messages.push_back(DescribeLineError(*generated.m_fault, command.m_draft));
    return run;
  }
  if (target) {
    // The pieces are handed over as spans, so that a large source is not copied into one block
    // first.
    std::vector<std::span<const std::uint8_t>> pieces;
    for (const std::string_view piece : run.m_source.Pieces())
      pieces.emplace_back(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
    // Opened only now that the whole source is made, so a faulty draft leaves an existing file as
    // it was.
    COutputFile file(*target);
    file.Write(pieces);
    file.Commit();
    // Emptied so that the caller finds nothing to send to standard output as well. This has to
    // wait until the file is written, because `pieces` points to the same text.
    run.m_source.Clear();
  }
  // Keeps the draft's bytes alive for the caller, who writes the source's pieces after this
  // function has returned.
  run.m_draft = std::move(draft);
  // Set last, so that each earlier return leaves the failing status in place.
  run.m_status = 0;
  return run;
}
