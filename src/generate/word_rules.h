// What a puzzle's word list must satisfy before a grid can show each word
// exactly once: a word that lies inside another one, forwards or
// backwards, always reads a second time there; and a word that holds a
// forbidden word would show it. Both are found in one pass over the
// words' automaton and one scan of each word, in time linear in their
// letters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generate/forbidden_words.h"
#include "generate/line_error.h"
#include "generate/word_automaton.h"

// Builds into `automaton` that of `words` both ways round: pattern 2i is
// word i, 2i + 1 its reverse. `reversed` keeps the reverses.
void BuildWordsBothWays(std::span<const std::string> words, std::vector<std::string>& reversed,
                        CWordAutomaton& automaton);

// The words of a puzzle, in Palm Latin and the puzzle's case, and the
// draft lines they are on.
struct CPuzzleWords {
  std::span<const std::string> m_texts;
  std::span<const std::uint32_t> m_lines;
};

// The first fault of `words`, which must differ from each other: in the
// order of the words, a word with another inside it (reported at the inner
// word); then a word holding a forbidden one (at that word). `automaton`
// is built by BuildWordsBothWays, or none, and then the words are compared
// by stretches (generate/word_windows.h), as ComparesByStretches advises
// for them. Words are named as written: converted back to UTF-8 when
// `utf8`.
std::optional<CLineError> CheckPuzzleWords(const CPuzzleWords& words,
                                           const CWordAutomaton* automaton,
                                           const CForbiddenWords& forbidden,
                                           std::string_view forbiddenFile, bool utf8);
