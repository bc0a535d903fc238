/*
 * Turns a list of words into an automaton that recognises each of them in both directions. Read
 * stores the case forms of each line's word, and Build then adds every form and its reverse as
 * neighbouring patterns, so that a pattern's number alone leads back to form and direction. FindIn
 * steps through a text and asks EndingAt after each letter. A CFound views the text of a stored
 * form, so it must not outlive the words.
 */
#include "generate/forbidden_words.h"

#include <algorithm>
#include <span>

#include "platform/memory_bytes.h"
#include "source/source_lines.h"
#include "source/text_rules.h"

namespace {

// The forms of `word` a grid in `letterCase` can show.
std::vector<std::string> FormsOf(std::string_view word, CLetterCase letterCase) {
  if (letterCase != CLetterCase::kKeep) return {InCase(word, letterCase)};
  std::vector<std::string> forms = {std::string(word), InCase(word, CLetterCase::kUpper),
                                    InCase(word, CLetterCase::kLower)};
  // Sorting brings equal forms together for unique: CAT gives CAT, CAT, cat, of which CAT, cat
  // stay.
  std::sort(forms.begin(), forms.end());
  forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
  return forms;
}

}  // namespace

std::optional<CLineError> CForbiddenWords::Read(std::string_view bytes, CLetterCase letterCase,
                                                CForbiddenWords& words) {
  // Words of an earlier read are dropped. After a fault Build has not run, so the forms read until
  // then are in no automaton.
  words = CForbiddenWords{};
  CMemoryBytes stream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  CSourceLines lines(stream);
  for (;;) {
    const CLineStatus status = lines.Next();
    if (status == CLineStatus::kEnd) break;
    if (status == CLineStatus::kFailed)
      return CLineError{lines.LineNumber(), std::string(lines.Fault())};
    const std::string_view word = TrimLeft(TrimRight(lines.Line()));
    // A longer word can read in no grid.
    if (word.size() > CWordAutomaton::kLongestPattern) continue;
    for (std::string& form : FormsOf(word, letterCase))
      words.m_forms.push_back({std::move(form), lines.LineNumber()});
  }
  words.Build();
  return std::nullopt;
}

void CForbiddenWords::Build() {
  m_reversed.reserve(m_forms.size());
  std::vector<std::string_view> patterns;
  patterns.reserve(2 * m_forms.size());
  for (const CForm& form : m_forms) {
    m_reversed.emplace_back(form.m_text.rbegin(), form.m_text.rend());
    m_longest = std::max(m_longest, form.m_text.size());
  }
  // The views are taken once m_reversed is complete, so that no growth of it can move the strings
  // they point to.
  for (std::size_t i = 0; i < m_forms.size(); ++i) {
    patterns.push_back(m_forms[i].m_text);
    patterns.push_back(m_reversed[i]);
  }
  m_automaton = CWordAutomaton(patterns);
}

std::optional<CForbiddenWords::CFound> CForbiddenWords::EndingAt(
    CWordAutomaton::CState state) const {
  // This test must come first: the loop below stops only at a state with a pattern of its own.
  if (!m_automaton.EndsPattern(state)) return std::nullopt;
  while (m_automaton.PatternAt(state) == CWordAutomaton::kNoPattern)
    state = m_automaton.Fallback(state);
  const auto pattern = static_cast<std::size_t>(m_automaton.PatternAt(state));
  // Pattern 7 is form 3, read backwards.
  const CForm& form = m_forms[pattern / 2];
  return CFound{form.m_text, form.m_line, pattern % 2 == 1};
}

std::optional<CForbiddenWords::CFound> CForbiddenWords::FindIn(std::string_view text) const {
  CWordAutomaton::CState state = CWordAutomaton::kStart;
  for (const char letter : text) {
    state = m_automaton.Step(state, static_cast<std::uint8_t>(letter));
    // The word that ends first wins, not the one that begins first.
    if (auto found = EndingAt(state)) return found;
  }
  return std::nullopt;
}
