#include "source/text_rules.h"

#include <algorithm>

bool IsBlankOrComment(std::string_view text) {
  const auto first = std::find_if(text.begin(), text.end(), IsVisible);
  return first == text.end() || *first == ';';
}

std::string_view CutTrailingControl(std::string_view text) {
  while (!text.empty() && IsControlByte(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::size_t> ParseQuotedArgument(std::string_view text,
                                               std::string& destination,
                                               std::size_t capacity) {
  const std::size_t open = text.size() - TrimLeft(text).size();
  if (open >= text.size() || text[open] != '"') return std::nullopt;
  const std::size_t close = text.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view argument = text.substr(open + 1, close - open - 1);
  const std::size_t kept = capacity == 0 ? 0 : capacity - 1;
  destination.assign(argument.substr(0, kept));
  return close + 1;
}
