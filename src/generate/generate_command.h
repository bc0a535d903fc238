// The command line of plexary-generate and one whole run of it:
//   plexary-generate DRAFT [-o SOURCE] [--seed N] [--directions LIST]
//                    [--fill LETTERS] [--forbid FILE] [--size WxH] [--force]
// Without -o, or with -o -, the source goes to standard output.
#pragma once

#include <optional>
#include <span>
#include <string>

struct CGenerateCommand {
  std::string m_draft;
  std::optional<std::string> m_output;
  std::optional<std::string> m_seed;
  std::optional<std::string> m_directions;
  std::optional<std::string> m_fill;
  std::optional<std::string> m_forbid;
  std::optional<std::string> m_size;
  // -f, --force: replace a file that is no source of ours.
  bool m_force = false;
};

// Returns false with `error` set for an unknown option, an option without
// its value, or a missing or second draft.
bool ParseGenerateArguments(std::span<const char* const> arguments, CGenerateCommand& command,
                            std::string& error);

struct CGenerateRun {
  int m_status = 1;
  // What goes to standard output: the source without -o, or the usage.
  std::string m_output;
  // The one line for standard error, or "".
  std::string m_message;
};

// Runs the program on `arguments` (without the program's own name). Throws
// CPlatformError when a file cannot be read or written.
CGenerateRun RunGenerate(std::span<const char* const> arguments);
