#include "source/directives.h"

#include <algorithm>

namespace {

constexpr std::string_view kUnknownDirective = "Unknown directive.";
constexpr std::string_view kDirectives = "#title, #Info, #puzzle, #words";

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
         std::string(kDirectives) + ".";
}
