// What a puzzle's word list must satisfy before a grid can show each word
// exactly once: a word that lies inside another one, forwards or
// backwards, always reads a second time there, as does a word listed
// twice; and a word that holds a forbidden word would show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generate/line_error.h"

struct CDraftWord {
  std::string m_text;  // Palm Latin
  std::uint32_t m_line = 0;
};

// The first fault of `words`, in the order: a word listed twice (reported
// at its second listing), a word inside another (at the inner word), a
// word holding a forbidden one (at that word). Words are named as
// written: converted back to UTF-8 when `utf8`.
std::optional<CLineError> CheckPuzzleWords(const std::vector<CDraftWord>& words,
                                           const std::vector<std::string>& forbidden, bool utf8);
