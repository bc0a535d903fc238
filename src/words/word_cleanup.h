// The clean-up every word of the word section goes through before it is
// filed by its length.
#pragma once

#include <string>
#include <string_view>

#include "source/text_rules.h"
#include "words/case_mode.h"

// The case conversion and removal of CleanWord, into `scratch`, for a word
// already trimmed.
std::string_view ConvertAndStrip(std::string_view trimmed, CCaseMode caseMode,
                                 std::string_view stripSet, std::string& scratch);

// The word part of a line, cleaned up in this order: leading and trailing
// blanks dropped, case converted (the Palm Latin letters with a partner,
// whatever the locale),
// then every byte of `stripSet` removed. The clean-up is not repeated after
// the removal, so blanks it uncovers stay.
//
// The result lies in `wordPart` itself when nothing is to be converted or
// removed, and otherwise in `scratch`, whose storage is reused from word to
// word; either way it is valid until both change.
// Inline, as it runs for every word line: most convert nothing.
inline std::string_view CleanWord(std::string_view wordPart, CCaseMode caseMode,
                                  std::string_view stripSet, std::string& scratch) {
  const std::string_view trimmed = TrimRight(TrimLeft(wordPart));
  if (caseMode == CCaseMode::kKeep && stripSet.empty()) return trimmed;
  return ConvertAndStrip(trimmed, caseMode, stripSet, scratch);
}
