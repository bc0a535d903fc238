#include "source/header_directives.h"

#include "source/text_rules.h"

namespace {

std::optional<std::string> ReadQuoted(std::optional<std::string_view> rest, std::size_t capacity) {
  std::string argument;
  if (!rest || !ParseQuotedArgument(*rest, argument, capacity)) return std::nullopt;
  return argument;
}

}  // namespace

std::optional<std::string> ReadTitle(std::optional<std::string_view> rest) {
  return ReadQuoted(rest, kTitleCapacity);
}

std::optional<std::string> ReadInfo(std::optional<std::string_view> rest) {
  return ReadQuoted(rest, kInfoCapacity);
}
