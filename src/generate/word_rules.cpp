#include "generate/word_rules.h"

#include <algorithm>

#include "generate/draft_text.h"
#include "generate/word_windows.h"

namespace {

struct CInside {
  std::size_t m_word;
  bool m_backwards;
};

// The pattern that ends where `state` was reached, other than `self` read
// whole: the state's own or one along its fallbacks.
std::optional<std::int32_t> PatternEndingAt(const CWordAutomaton& automaton,
                                            CWordAutomaton::CState state, bool whole,
                                            std::size_t self) {
  while (automaton.EndsPattern(state)) {
    const std::int32_t pattern = automaton.PatternAt(state);
    const bool isSelf = whole && pattern != CWordAutomaton::kNoPattern &&
                        static_cast<std::size_t>(pattern) / 2 == self;
    if (pattern != CWordAutomaton::kNoPattern && !isSelf) return pattern;
    if (state == CWordAutomaton::kStart) break;
    state = automaton.Fallback(state);
  }
  return std::nullopt;
}

// The first word, either way round, that lies in word `outer`, read
// letter by letter.
std::optional<CInside> FirstInside(const CWordAutomaton& automaton,
                                   std::span<const std::string> words, std::size_t outer) {
  const std::string& text = words[outer];
  CWordAutomaton::CState state = CWordAutomaton::kStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    state = automaton.Step(state, static_cast<std::uint8_t>(text[i]));
    if (const auto pattern = PatternEndingAt(automaton, state, i + 1 == text.size(), outer))
      return CInside{static_cast<std::size_t>(*pattern) / 2, *pattern % 2 == 1};
  }
  return std::nullopt;
}

constexpr std::int32_t kNoTwin = -1;

// For each word whose reverse is another word, that word. Equal patterns
// share a state known by the lowest index: the reverse of the later of two
// such words is known by the earlier word's own pattern, an even one.
std::vector<std::int32_t> ReversedTwins(const CWordAutomaton& automaton, std::size_t count) {
  std::vector<std::int32_t> twins(count, kNoTwin);
  for (std::size_t later = 0; later < count; ++later) {
    const std::int32_t pattern = automaton.PatternAt(automaton.EndOf(2 * later + 1));
    if (pattern % 2 != 0 || static_cast<std::size_t>(pattern / 2) == later) continue;
    const auto earlier = static_cast<std::size_t>(pattern / 2);
    twins[later] = static_cast<std::int32_t>(earlier);
    twins[earlier] = static_cast<std::int32_t>(later);
  }
  return twins;
}

CLineError Inside(const CPuzzleWords& words, std::size_t outer, const CInside& inner, bool utf8) {
  return {words.m_lines[inner.m_word],
          "The word " + QuotedDraftText(words.m_texts[inner.m_word], utf8) +
              (inner.m_backwards ? " read backwards" : "") + " lies inside the word " +
              QuotedDraftText(words.m_texts[outer], utf8) + " of line " +
              std::to_string(words.m_lines[outer]) + "!"};
}

// Both ways round, a word held anywhere in another shows in the state the
// other ends in, all but a reverse that is the whole of it.
std::optional<CLineError> FindInsideWord(const CPuzzleWords& words, const CWordAutomaton& automaton,
                                         bool utf8) {
  const std::size_t count = words.m_texts.size();
  const auto twins = ReversedTwins(automaton, count);
  for (std::size_t i = 0; i < count; ++i) {
    if (automaton.HoldsOtherPattern(automaton.EndOf(2 * i))) {
      if (const auto inner = FirstInside(automaton, words.m_texts, i))
        return Inside(words, i, *inner, utf8);
    }
    if (twins[i] != kNoTwin)
      return Inside(words, i, {static_cast<std::size_t>(twins[i]), true}, utf8);
  }
  return std::nullopt;
}

}  // namespace

void BuildWordsBothWays(std::span<const std::string> words, std::vector<std::string>& reversed,
                        CWordAutomaton& automaton) {
  reversed.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    reversed[i].assign(words[i].rbegin(), words[i].rend());
  std::vector<std::string_view> patterns;
  patterns.reserve(2 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    patterns.push_back(words[i]);
    patterns.push_back(reversed[i]);
  }
  automaton.Build(patterns);
}

std::optional<CLineError> CheckPuzzleWords(const CPuzzleWords& words,
                                           const CWordAutomaton* automaton,
                                           const CForbiddenWords& forbidden,
                                           std::string_view forbiddenFile, bool utf8) {
  if (automaton == nullptr) {
    if (const auto inside = FindInsideByStretches(words.m_texts))
      return Inside(words, inside->m_outer, {inside->m_inner, inside->m_backwards}, utf8);
  } else if (auto fault = FindInsideWord(words, *automaton, utf8)) {
    return fault;
  }
  const std::size_t count = words.m_texts.size();
  if (forbidden.IsEmpty()) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const auto found = forbidden.FindIn(words.m_texts[i]);
    if (!found) continue;
    return CLineError{
        words.m_lines[i],
        "The word " + QuotedDraftText(words.m_texts[i], utf8) + " holds the forbidden word " +
            QuotedDraftText(found->m_form, utf8) + (found->m_backwards ? " read backwards" : "") +
            " (line " + std::to_string(found->m_line) + " of " + std::string(forbiddenFile) + ")!"};
  }
  return std::nullopt;
}
