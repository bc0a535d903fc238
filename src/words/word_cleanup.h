// The clean-up every word of the word section goes through before it is
// filed by its length.
#pragma once

#include <string>
#include <string_view>

#include "words/case_mode.h"

// The word part of a line, cleaned up in this order: leading and trailing
// blanks dropped, case converted (ASCII letters only, whatever the locale),
// then every byte of `stripSet` removed. The clean-up is not repeated after
// the removal, so blanks it uncovers stay.
//
// The result lies in `wordPart` itself when nothing is to be converted or
// removed, and otherwise in `scratch`, whose storage is reused from word to
// word; either way it is valid until both change.
std::string_view CleanWord(std::string_view wordPart, CCaseMode caseMode,
                           std::string_view stripSet, std::string& scratch);

// The same, as a string of its own.
std::string CleanWord(std::string_view wordPart, CCaseMode caseMode,
                      std::string_view stripSet);
