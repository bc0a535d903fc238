#include "source/directives.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "source/format.h"

namespace {

constexpr std::string_view kUnknownDirective = "Unknown directive.";
constexpr std::string_view kDirectives = "#title, #Info, #puzzle, #words";
constexpr std::string_view kKnown[] = {kTitleDirective, kInfoDirective, kPuzzleDirective,
                                       kWordsDirective};
// How far a word may be from a directive to be taken for a slip of it.
constexpr std::size_t kMostEdits = 2;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The edits (a letter put in, left out, changed, or two swapped) that make
// `from` into `to`, letters compared without case; more than kMostEdits
// counts as kMostEdits + 1.
std::size_t EditsBetween(std::string_view from, std::string_view to) {
  if (from.size() > to.size() + kMostEdits || to.size() > from.size() + kMostEdits)
    return kMostEdits + 1;
  std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
  for (std::size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t changed = Lower(from[i - 1]) == Lower(to[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      if (i > 1 && j > 1 && Lower(from[i - 1]) == Lower(to[j - 2]) &&
          Lower(from[i - 2]) == Lower(to[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return std::min(d[from.size()][to.size()], kMostEdits + 1);
}

bool SameButCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// A tab where the format wants a space: before the directive, or between
// it and its argument.
std::string TabHint(std::string_view word) {
  constexpr std::string_view kTab = "\\x09";
  for (const std::string_view directive : kKnown) {
    if (word.starts_with(kTab) && word.substr(kTab.size()).starts_with(directive))
      return " Only spaces may stand before " + std::string(directive) + ", not a tab.";
    if (word.starts_with(directive) && word.substr(directive.size()).starts_with(kTab))
      return " A space must follow " + std::string(directive) + ", not a tab.";
  }
  return "";
}

// Of `names`, the one `word` is most likely a slip of: the same but for
// case, or the nearest within kMostEdits. None when `word` is one of them.
std::optional<std::string_view> NearestOf(std::string_view word,
                                          std::span<const std::string_view> names) {
  if (std::find(names.begin(), names.end(), word) != names.end()) return std::nullopt;
  for (const std::string_view name : names)
    if (SameButCase(word, name)) return name;
  std::optional<std::string_view> nearest;
  std::size_t fewest = kMostEdits + 1;
  for (const std::string_view name : names) {
    if (const std::size_t edits = EditsBetween(word, name); edits < fewest) {
      fewest = edits;
      nearest = name;
    }
  }
  return nearest;
}

// What the author most likely meant by `word`, said after the message.
std::string HintFor(std::string_view word) {
  if (std::string tab = TabHint(word); !tab.empty()) return tab;
  if (word == kPuzzleWordsMarker || word == kPuzzleEndMarker)
    return " " + std::string(word) + " stands only inside a puzzle: is its #puzzle line missing?";
  const std::optional<std::string_view> nearest = NearestOf(word, kKnown);
  if (!nearest) return "";
  if (SameButCase(word, *nearest))
    return " Did you mean " + std::string(*nearest) +
           "? A directive is written as shown, capitals included.";
  return " Did you mean " + std::string(*nearest) + "?";
}

}  // namespace

CDirectiveSplit SplitDirective(std::string_view line, std::size_t from) {
  std::size_t start = line.find_first_not_of(' ', from);
  if (start == std::string_view::npos) start = line.size();
  const std::size_t end = std::min(line.find(' ', start), line.size());
  // Like the runtime tokeniser, step over the space that ended the word.
  return {line.substr(start, end - start), end < line.size() ? end + 1 : end};
}

std::optional<std::string_view> RestOfDirective(std::string_view line,
                                                const CDirectiveSplit& split) {
  if (split.m_restAt >= line.size()) return std::nullopt;
  return line.substr(split.m_restAt);
}

std::string UnknownDirective(std::string_view quotedWord) {
  return std::string(kUnknownDirective) + " \"" + std::string(quotedWord) + "\" is none of " +
         std::string(kDirectives) + "." +
         (quotedWord.starts_with('#') ? HintFor(quotedWord) : TabHint(quotedWord));
}

std::optional<std::string_view> DirectiveMeant(std::string_view word) {
  if (!word.starts_with('#')) return std::nullopt;
  return NearestOf(word, kKnown);
}

bool IsDirective(std::string_view word) {
  return std::find(std::begin(kKnown), std::end(kKnown), word) != std::end(kKnown);
}

std::optional<std::string_view> MarkerMeant(std::string_view word) {
  constexpr std::string_view kMarkers[] = {kPuzzleWordsMarker, kPuzzleEndMarker};
  return NearestOf(word, kMarkers);
}
