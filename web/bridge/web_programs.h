// The three programs as the browser build runs them: each takes the
// arguments its command line would (without the program's name), does
// what its entry point does, and gives back what it would have printed
// and its exit status instead of printing and exiting. A fourth, for the
// page, describes a database as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "web_console.h"

// plexary. With `inMemory` the database goes into the outcome's m_files
// instead of the file system, whose file names a browser cannot show
// byte for byte. With a `source`, its bytes are the source the command
// line names, which need not be a file.
CWebOutcome RunConverterProgram(std::span<const char* const> arguments, bool inMemory,
                                std::optional<std::span<const std::uint8_t>> source);
// plexary-inspect; `colour` as a terminal on stdout without NO_COLOR.
CWebOutcome RunInspectProgram(std::span<const char* const> arguments, bool colour);
// plexary-generate.
CWebOutcome RunGenerateProgram(std::span<const char* const> arguments);
// DATABASE [--names SOURCE]: the database as JSON (database_json.h) on
// stdout, or an "Error:" line as plexary-inspect gives it.
CWebOutcome RunDescribeProgram(std::span<const char* const> arguments);
