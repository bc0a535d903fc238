/*
 * Finds the first fault of a word list by looking up pieces of words in hash indexes rather than
 * comparing words in pairs. CheckPuzzleWords builds an index of the puzzle's words, which exposes
 * repeats, and lets FindInside search each word for the others; a second index serves the
 * forbidden words. The indexes hold views of the caller's strings, which must stay in place until
 * the check returns.
 */
#include "generate/word_rules.h"

#include <set>
#include <string_view>
#include <unordered_map>

#include "source/palm_latin.h"

namespace {

using CWordIndex = std::unordered_map<std::string_view, std::size_t>;

std::string Quoted(std::string_view word, bool utf8) {
  std::string quoted = "\"";
  quoted += utf8 ? PalmLatinToUtf8(word) : std::string(word);
  quoted += '"';
  return quoted;
}

std::string Reversed(std::string_view word) { return std::string(word.rbegin(), word.rend()); }

struct CFinding {
  std::size_t m_word;
  bool m_backwards;
};

// Equals no position in a list, so a search with it skips no hit, and a word that is itself
// forbidden is found too.
constexpr std::size_t kNotInIndex = static_cast<std::size_t>(-1);

// The first word of `index` other than `self` that lies in `text`,
// forwards or backwards, trying the lengths of `lengths`.
std::optional<CFinding> FindInside(std::string_view text, std::size_t self, const CWordIndex& index,
                                   const std::set<std::size_t>& lengths) {
  const std::string backwards = Reversed(text);
  for (const std::size_t length : lengths) {
    // The set is in ascending order, so all later lengths are too long as well.
    if (length > text.size()) break;
    for (std::size_t start = 0; start + length <= text.size(); ++start) {
      const auto forwards = index.find(text.substr(start, length));
      if (forwards != index.end() && forwards->second != self)
        return CFinding{forwards->second, false};
      // The piece at `start`, reversed, begins at size - start - length in the reversed text: in
      // "abcd" the piece "ab" is "ba" at offset 2 of "dcba".
      const auto reversed =
          index.find(std::string_view(backwards).substr(text.size() - start - length, length));
      if (reversed != index.end() && reversed->second != self)
        return CFinding{reversed->second, true};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CLineError> CheckPuzzleWords(const std::vector<CDraftWord>& words,
                                           const std::vector<std::string>& forbidden, bool utf8) {
  CWordIndex index;
  std::set<std::size_t> lengths;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto [at, added] = index.emplace(words[i].m_text, i);
    if (!added)
      return CLineError{words[i].m_line, "The word " + Quoted(words[i].m_text, utf8) +
                                             " is listed twice, also in line " +
                                             std::to_string(words[at->second].m_line) + "!"};
    lengths.insert(words[i].m_text.size());
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const CDraftWord& outer = words[i];
    // The lengths include the word's own, so a word that is another one reversed is found. A
    // palindrome finds only itself and passes.
    const auto inner = FindInside(outer.m_text, i, index, lengths);
    if (!inner) continue;
    const CDraftWord& word = words[inner->m_word];
    return CLineError{word.m_line, "The word " + Quoted(word.m_text, utf8) +
                                       (inner->m_backwards ? " read backwards" : "") +
                                       " lies inside the word " + Quoted(outer.m_text, utf8) +
                                       " of line " + std::to_string(outer.m_line) + "!"};
  }
  CWordIndex banned;
  std::set<std::size_t> bannedLengths;
  for (std::size_t i = 0; i < forbidden.size(); ++i) {
    // A repeated forbidden word keeps its first position and is no fault.
    banned.emplace(forbidden[i], i);
    bannedLengths.insert(forbidden[i].size());
  }
  for (const CDraftWord& word : words) {
    const auto found = FindInside(word.m_text, kNotInIndex, banned, bannedLengths);
    if (!found) continue;
    return CLineError{word.m_line, "The word " + Quoted(word.m_text, utf8) +
                                       " holds the forbidden word " +
                                       Quoted(forbidden[found->m_word], utf8) +
                                       (found->m_backwards ? " read backwards" : "") + "!"};
  }
  return std::nullopt;
}
