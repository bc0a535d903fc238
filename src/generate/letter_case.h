// The case the letters of a made puzzle take (--case): its words and its
// free cells alike, so that the grid never gives a word away by its case.
// The capitals and small letters are those of the handheld's character set,
// the converter's table (source/palm_latin_case.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class CLetterCase { kUpper, kLower, kKeep };

// "upper", "lower" or "keep", in any case; none for anything else.
std::optional<CLetterCase> ParseLetterCase(std::string_view text);

// `text`, Palm Latin, in `letterCase`.
std::string InCase(std::string_view text, CLetterCase letterCase);

// True when `text` holds both a capital and a small letter.
bool HasMixedCase(std::string_view text);
