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
std::string CleanWord(std::string_view wordPart, CCaseMode caseMode,
                      std::string_view stripSet);
