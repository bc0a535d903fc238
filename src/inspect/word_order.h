// The order a sheet lists a puzzle's words in: as a dictionary would, so a
// student finds a word in the bank as in any word list, or as the source
// gave them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/database_view.h"

enum class CWordOrder { kAlphabetical, kSource };

// The order of a --word-order argument: "alphabetical" or "source"; none
// for anything else.
std::optional<CWordOrder> ParseWordOrder(std::string_view name);

// True when the Palm Latin word `a` comes before `b` alphabetically: the
// letters compared without their case and accents first, so that "école"
// stands among the words of "e" and "Æsop" as "aesop"; then unaccented
// before accented, small before capital, and last the bytes, so that no
// two different words tie.
bool ComesBefore(std::string_view a, std::string_view b);

// True for a byte of Palm Latin that is a letter (ASCII's, and the
// accented and joined letters from "À" to "ÿ", "Š", "Œ", "Ÿ", "ƒ") or a
// digit: what a word's blank has a mark for.
bool IsLetterOrDigit(char byte);

// ComesBefore for words read where they lie (a placement in its grid),
// compared a letter at a time, so that no word is spelt out to be sorted.
bool ComesBefore(const CSpelling& a, const CSpelling& b);

// The indexes 0 to words.size() - 1 in the order: sorted by ComesBefore,
// or as they stand.
std::vector<std::size_t> OrderWords(const std::vector<CSpelling>& words, CWordOrder order);
std::vector<std::size_t> OrderWords(const std::vector<std::string>& words, CWordOrder order);
