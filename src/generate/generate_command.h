// The command line of plexary-generate and one whole run of it:
//   plexary-generate DRAFT [-o SOURCE] [--seed N] [--directions LIST]
//                    [--fill LETTERS] [--forbid FILE] [--size WxH]
//                    [--case upper|lower|keep] [--force]
// Without -o, or with -o -, the source goes to standard output.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generate/generator.h"
#include "generate/held_file.h"

// The most a draft may hold: far more than the largest catalogue of
// puzzles a handheld takes needs (65,535 puzzles of 15 x 15 with 20 words
// each make a draft of some 12 MiB), and small enough to hold beside the
// source made from it.
inline constexpr std::uint64_t kLargestDraft = std::uint64_t{256} << 20;
// The most a file of forbidden words may hold: some 100,000 words, ten
// times the longest lists of words to keep out, whose automaton stays
// within some hundred megabytes in each of their forms.
inline constexpr std::uint64_t kLargestForbiddenFile = std::uint64_t{1} << 20;

struct CGenerateCommand {
  std::string m_draft;
  std::optional<std::string> m_output;
  std::optional<std::string> m_seed;
  std::optional<std::string> m_directions;
  std::optional<std::string> m_fill;
  std::optional<std::string> m_forbid;
  std::optional<std::string> m_size;
  std::optional<std::string> m_case;
  // -f, --force: replace a file that is no source of ours.
  bool m_force = false;
};

// Returns false with `error` set for an unknown option, an option without
// its value, or a missing or second draft.
bool ParseGenerateArguments(std::span<const char* const> arguments, CGenerateCommand& command,
                            std::string& error);

struct CGenerateRun {
  int m_status = 1;
  // What goes to standard output: the usage or the version, or the source
  // without -o, which points into the draft it holds.
  std::string m_output;
  std::unique_ptr<CHeldFile> m_draft;
  CMadeSource m_source;
  // What m_output is, for a message should writing it fail.
  std::string m_outputName = "the source";
  // The lines for standard error, warnings first, in draft order.
  std::vector<std::string> m_messages;
};

// Runs the program on `arguments` (without the program's own name). Throws
// CPlatformError when a file cannot be read or written.
CGenerateRun RunGenerate(std::span<const char* const> arguments);
