// A text of the draft (a word, a name, an option), in Palm Latin, as the
// user wrote it, for a message: in UTF-8 again for a UTF-8 draft, each
// control byte written out, as the converter quotes its source.
#pragma once

#include <string>
#include <string_view>

#include "source/palm_latin.h"
#include "source/text_rules.h"

inline std::string ShownDraftText(std::string_view text, bool utf8) {
  return ShowControlBytes(utf8 ? PalmLatinToUtf8(text) : std::string(text));
}

// The same, in double quotes.
inline std::string QuotedDraftText(std::string_view text, bool utf8) {
  return "\"" + ShownDraftText(text, utf8) + "\"";
}
