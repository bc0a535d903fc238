// What a run is asked to do, and the two ways a command line reaches it: as
// one string, the way Windows hands it over (the path quoted when it holds
// spaces), or as the separate arguments a POSIX program gets, whose first
// one is the path exactly as typed.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "words/case_mode.h"

struct COptions {
  std::string m_sourcePath;
  // The path up to its first ".txt" (or ".TXT"), at most 79 bytes, never
  // ending inside a UTF-8 character; "#title" may replace it.
  std::string m_title;
  CCaseMode m_caseMode = CCaseMode::kKeep;
  // In Palm Latin, like the words it is taken out of.
  std::string m_stripSet;
  bool m_silent = false;
  // --check: everything but writing the database.
  bool m_check = false;
  // -f, --force: replace the output even when it is no Palm database.
  bool m_force = false;
};

struct CCommandLine {
  COptions m_options;
  // Empty when the command line is valid; otherwise the one message of the
  // run, reported at line 0. m_options.m_silent holds even then.
  std::string m_error;
  // What the command line asked that means nothing, ignored.
  std::vector<std::string> m_warnings;
  // The words behind the path, as typed (quotes removed): one that names
  // a file, or looks like a file's name, is a second source, which a run
  // refuses.
  std::vector<std::string> m_words;
};

// True when `word`, a word behind the source, reads as the name of a file
// rather than as options: nothing of "-" or "/" in front, and it ends in
// ".txt" or ".TXT", holds a directory separator, or names a file or a
// folder that exists. Such a word sets no option ("spanish.txt" is no -s),
// and a run refuses it as a second source.
bool LooksLikeAFile(std::string_view word);

// The one-string grammar: an empty string gives the defaults (plexary.txt);
// otherwise the path comes first, quoted or up to the first space, and the
// options follow it.
CCommandLine ParseCommandLine(std::string_view commandLine);

// The arguments behind the program's name: none gives the defaults; else
// the first is the path, byte for byte, and the others, joined by spaces,
// are the options in the same grammar. So a path may hold any character a
// file name can, a double quote included.
CCommandLine ParseArguments(std::span<const char* const> arguments);

// The text a sole "--help" (or "-h", "-?", "/?") or "--version" asks for;
// none for any other arguments, which are a conversion.
std::optional<std::string> InformationRequest(std::span<const char* const> arguments);
// The same for a command line in one string: asked for when the line is
// only that request, between blanks.
std::optional<std::string> InformationRequest(std::string_view commandLine);
