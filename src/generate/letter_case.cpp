/*
 * Changes and tests letter case octet by octet through the Palm Latin tables, so a text keeps its
 * length.
 */
#include "generate/letter_case.h"

#include <cstdint>

#include "source/palm_latin_case.h"

namespace {

std::string Lowered(std::string_view text) { return InCase(text, CLetterCase::kLower); }

// A char above 0x7F may be negative, so it is made unsigned before it goes to the tables.
std::uint8_t Octet(char c) { return static_cast<std::uint8_t>(c); }

}  // namespace

std::optional<CLetterCase> ParseLetterCase(std::string_view text) {
  const std::string name = Lowered(text);
  if (name == "upper") return CLetterCase::kUpper;
  if (name == "lower") return CLetterCase::kLower;
  if (name == "keep") return CLetterCase::kKeep;
  return std::nullopt;
}

std::string InCase(std::string_view text, CLetterCase letterCase) {
  std::string result(text);
  if (letterCase == CLetterCase::kKeep) return result;
  for (char& c : result) {
    const std::uint8_t octet = Octet(c);
    c = static_cast<char>(letterCase == CLetterCase::kUpper ? PalmLatinUpper(octet)
                                                            : PalmLatinLower(octet));
  }
  return result;
}

bool HasMixedCase(std::string_view text) {
  bool capital = false;
  bool small = false;
  for (const char c : text) {
    const std::uint8_t octet = Octet(c);
    // An octet that lowering changes is a capital, one that raising changes a small letter; an
    // octet neither changes counts as neither.
    capital = capital || PalmLatinLower(octet) != octet;
    small = small || PalmLatinUpper(octet) != octet;
  }
  return capital && small;
}
