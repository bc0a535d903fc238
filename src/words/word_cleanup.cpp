#include "words/word_cleanup.h"

#include <algorithm>

#include "source/text_rules.h"

namespace {

char ConvertCase(char c, CCaseMode mode) {
  if (mode == CCaseMode::kLower && c >= 'A' && c <= 'Z')
    return static_cast<char>(c - 'A' + 'a');
  if (mode == CCaseMode::kUpper && c >= 'a' && c <= 'z')
    return static_cast<char>(c - 'a' + 'A');
  return c;
}

}  // namespace

std::string_view ConvertAndStrip(std::string_view trimmed, CCaseMode caseMode,
                                 std::string_view stripSet, std::string& scratch) {
  scratch.assign(trimmed);
  for (char& c : scratch) c = ConvertCase(c, caseMode);
  std::erase_if(scratch, [stripSet](char c) {
    return stripSet.find(c) != std::string_view::npos;
  });
  return scratch;
}

std::string CleanWord(std::string_view wordPart, CCaseMode caseMode,
                      std::string_view stripSet) {
  std::string scratch;
  return std::string(CleanWord(wordPart, caseMode, stripSet, scratch));
}
