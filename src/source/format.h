// The source format's numbers and texts, in one place for every program
// that reads or writes sources: the converter, plexary-generate's draft
// reader and plexary-inspect's --source and --names.
#pragma once

#include <cstddef>
#include <string_view>

#include "source/text_rules.h"

// A line holds at most this many characters (Palm Latin bytes, or UTF-8
// characters in a UTF-8 source).
inline constexpr std::size_t kMaxLineLength = 511;
// Room for the longest line the reader accepts, with space to spare for
// bytes that a line loses before its length is checked: in a UTF-8 source
// a line of 511 Palm Latin characters may take 1533 bytes before it is
// converted.
inline constexpr std::size_t kLineStorage = 2048;

// Capacities of the quoted arguments, terminator included: a title keeps at
// most 79 bytes, an info text 127, a puzzle name 79.
inline constexpr std::size_t kTitleCapacity = 80;
inline constexpr std::size_t kInfoCapacity = 128;
inline constexpr std::size_t kPuzzleNameCapacity = 80;

// The two markers of a puzzle section, which are directives nowhere else.
inline constexpr std::string_view kPuzzleWordsMarker = "#puzzle_words";
inline constexpr std::string_view kPuzzleEndMarker = "#puzzle_end";

inline constexpr std::string_view kLineTooLong = "Line is longer than 511 characters!";
inline constexpr std::string_view kNulByte = "Line contains a NUL byte!";

// True when `line`, its line feed and a CR before it cut, is a line the
// source's reader hands out as it lies: significant (its first byte
// visible and no ';'), no control byte at its end to cut, and no longer
// than a line may be. Every way of taking lines in bulk asks this, so that
// it takes just the lines that reading them one by one would give as they
// are.
inline bool IsLineAsItLies(std::string_view line) {
  return !line.empty() && line.size() <= kMaxLineLength && IsVisible(line.front()) &&
         line.front() != ';' && !IsControlByte(line.back());
}
