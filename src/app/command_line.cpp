#include "app/command_line.h"

namespace {

constexpr std::string_view kUsage =
    R"(Usage: plexary [SOURCE [OPTION...]]

Converts a word-game source file (word-search puzzles and/or a word list)
into a Palm OS database, <title>.pdb, for the handheld game.

SOURCE is always the first argument; without it plexary reads plexary.txt
in the working directory. The title, and so the output file name, is SOURCE
up to its first ".txt" (or ".TXT"), unless the source sets it with #title.

Options (after SOURCE; "-", "/" or nothing in front, any order):
  -r<chars>  remove these characters from every word of the word section;
             S stands for a space and M for a minus
  -wu        upper-case the words of the word section
  -wl        lower-case the words of the word section
  -s         silent: print nothing, only set the exit status

  --help     print this text
  --version  print the version

Exit status: 0 when the database was written, 1 on any failure.
The source format is described in README.md.
)";

constexpr std::string_view kVersion = "plexary " PLEXARY_VERSION "\n";

}  // namespace

std::string JoinArguments(std::span<const char* const> arguments) {
  std::string line;
  if (arguments.empty()) return line;
  line.append("\"").append(arguments[0]).append("\"");
  for (const char* argument : arguments.subspan(1))
    line.append(" ").append(argument);
  return line;
}

std::optional<std::string> InformationRequest(
    std::span<const char* const> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view only = arguments[0];
  if (only == "--help") return std::string(kUsage);
  if (only == "--version") return std::string(kVersion);
  return std::nullopt;
}
