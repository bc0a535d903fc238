#include "words/word_cleanup.h"

#include <algorithm>
#include <cstdint>

#include "source/palm_latin_case.h"
#include "source/text_rules.h"

namespace {

// Words are Palm Latin by now, whatever the source was saved in, so one
// table serves UTF-8 and 8-bit sources alike.
char ConvertCase(char c, CCaseMode mode) {
  const auto octet = static_cast<std::uint8_t>(c);
  if (mode == CCaseMode::kLower) return static_cast<char>(PalmLatinLower(octet));
  if (mode == CCaseMode::kUpper) return static_cast<char>(PalmLatinUpper(octet));
  return c;
}

}  // namespace

std::string_view ConvertAndStrip(std::string_view trimmed, CCaseMode caseMode,
                                 std::string_view stripSet, std::string& scratch) {
  scratch.assign(trimmed);
  for (char& c : scratch) c = ConvertCase(c, caseMode);
  std::erase_if(scratch, [stripSet](char c) { return stripSet.find(c) != std::string_view::npos; });
  return scratch;
}
