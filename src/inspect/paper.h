// The paper a printed page is laid out for. A browser prints on the size
// the page asks for in its @page rule, and otherwise on its own default
// (Letter for Chromium), so each page says which paper it was made for.
#pragma once

#include <optional>
#include <string_view>

enum class CPaper { kA4, kLetter };

// Millimetres of the whole sheet, and its name in an @page rule.
struct CPaperSize {
  double m_width;
  double m_height;
  std::string_view m_cssName;
};

CPaperSize SizeOf(CPaper paper);

// The paper of a --paper argument: "a4" or "letter", in any case; none for
// anything else.
std::optional<CPaper> ParsePaper(std::string_view name);

// The paper of the locale `name` ("en_US.UTF-8", "fr_CA", "de_DE@euro"):
// Letter for a territory that prints on Letter (the United States, Canada,
// Mexico, the Philippines, Chile, Colombia, Venezuela, Puerto Rico, Costa
// Rica, the Dominican Republic, Guatemala, Nicaragua, Panama, El Salvador),
// else A4, also for "C", "POSIX" and an empty name.
CPaper PaperOfLocale(std::string_view name);

// The paper of the user's locale, from the values of the environment's
// LC_ALL, LC_PAPER and LANG (null when unset), which decide in that order
// as they do for every program of the system: the first set and not empty.
CPaper PaperOfEnvironment(const char* lcAll, const char* lcPaper, const char* lang);
