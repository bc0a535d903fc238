/*
 * Turns a locale or a typed paper name into one of two papers, and a paper into its size.
 * PaperOfEnvironment picks the locale that decides and hands it to PaperOfLocale, which cuts out
 * the territory and looks it up in the table. Names are compared through SameLetters, so case
 * never matters. An unknown locale falls back to A4, while an unknown name in ParsePaper gives
 * nullopt, so the caller can tell it from a choice.
 */
#include "inspect/paper.h"

#include <algorithm>
#include <array>

namespace {

// The territories of ISO 3166 whose printers take Letter.
constexpr std::array<std::string_view, 14> kLetterTerritories = {
    "US", "CA", "MX", "PH", "CL", "CO", "VE", "PR", "CR", "DO", "GT", "NI", "PA", "SV"};

// "fr_CA.UTF-8@euro" has the territory "CA": what stands between the
// underscore and the codeset or modifier.
std::string_view Territory(std::string_view locale) {
  // The codeset goes first: "C.UTF-8" becomes "C", has no underscore and so no territory.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t underscore = locale.find('_');
  return underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
}

// ASCII only, whatever the C library's locale says.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  // With both ends given, std::equal compares the lengths too, so an empty territory matches no
  // entry.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

CPaperSize SizeOf(CPaper paper) {
  if (paper == CPaper::kLetter) return {215.9, 279.4, "letter"};
  return {210.0, 297.0, "A4"};
}

std::optional<CPaper> ParsePaper(std::string_view name) {
  if (SameLetters(name, "a4")) return CPaper::kA4;
  if (SameLetters(name, "letter")) return CPaper::kLetter;
  return std::nullopt;
}

CPaper PaperOfLocale(std::string_view name) {
  const std::string_view territory = Territory(name);
  const bool letter =
      std::any_of(kLetterTerritories.begin(), kLetterTerritories.end(),
                  [territory](std::string_view one) { return SameLetters(one, territory); });
  return letter ? CPaper::kLetter : CPaper::kA4;
}

CPaper PaperOfEnvironment(const char* lcAll, const char* lcPaper, const char* lang) {
  // The first value set decides alone: LC_ALL "C" gives A4 even when LANG is "en_US".
  for (const char* value : {lcAll, lcPaper, lang})
    if (value != nullptr && *value != '\0') return PaperOfLocale(value);
  return CPaper::kA4;
}
