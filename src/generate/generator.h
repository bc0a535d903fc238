// Makes a source from a draft: a grid for every puzzle that has none, put
// in behind its "#puzzle" line, and a comment line at the top that names
// the seed, so that the same grids can be made again. Every other byte of
// the draft stays as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generate/line_error.h"
#include "generate/puzzle_shape.h"

struct CGenerateSettings {
  std::uint64_t m_seed = 0;
  // For the puzzles whose "#puzzle" line gives none.
  std::optional<std::uint8_t> m_directions;
  std::optional<CGridSize> m_size;
  // The letters of free cells, in Palm Latin; by default each puzzle's
  // own letters.
  std::optional<std::string> m_fill;
  // Words that must read nowhere, in Palm Latin.
  std::vector<std::string> m_forbidden;
  // The options that shaped the grids, as typed, for the comment line.
  std::string m_optionsText;
};

// The text of the comment line at the top of a source made with `settings`.
std::string SeedComment(const CGenerateSettings& settings);

// True when `start`, the first bytes of a file, begin with a seed comment:
// a source this program made, which -o replaces without --force.
bool IsGeneratedSource(std::string_view start);

// Makes the source of `draft` into `source`. Returns the first fault, with
// its line, or none.
std::optional<CLineError> GenerateSource(std::string_view draft, const CGenerateSettings& settings,
                                         std::string& source);
