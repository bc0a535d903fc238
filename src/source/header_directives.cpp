/*
 * Both header readers share one helper, differing only in the capacity and fault text they pass.
 */
#include "source/header_directives.h"

#include "source/text_rules.h"

namespace {

CResult<std::string> ReadQuoted(std::optional<std::string_view> rest, std::size_t capacity,
                                std::string_view fault) {
  std::string argument;
  // Tests `rest` first: a directive that ended its line leaves nothing to dereference.
  if (!rest || !ParseQuotedArgument(*rest, argument, capacity)) return CFault{std::string(fault)};
  return argument;
}

}  // namespace

CResult<std::string> ReadTitle(std::optional<std::string_view> rest) {
  return ReadQuoted(rest, kTitleCapacity, kBadTitle);
}

CResult<std::string> ReadInfo(std::optional<std::string_view> rest) {
  return ReadQuoted(rest, kInfoCapacity, kBadInfo);
}
