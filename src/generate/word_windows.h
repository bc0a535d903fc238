// The other way to find a word inside another: for a long list of words
// of few lengths (such as 65,535 words of 255 letters), whose automaton
// would take hundreds of megabytes and seconds to build, every stretch of
// each word as long as some word is hashed and looked up, which reads each
// letter about as often as there are lengths. Finds what the automaton's
// scan finds, in the same order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

struct CInsideWord {
  std::size_t m_outer;
  std::size_t m_inner;
  bool m_backwards;
};

// True when `words` are better compared by stretches than through their
// automaton: many letters, and few stretches to look up for them.
bool ComparesByStretches(std::span<const std::string> words);

// The first word, in order, that has another inside it (forwards, or
// backwards as a reverse), and the first such word found reading it from
// its start, the longest first where two end at one letter. The words
// must differ from each other.
std::optional<CInsideWord> FindInsideByStretches(std::span<const std::string> words);
