// The directives a source's lines start with, and how a line is cut into
// its directive word and the rest, as the runtime tokeniser of the format's
// first program cut it: leading spaces skipped, the word ended by the next
// space, the rest beginning just behind that space. Every program that
// reads sources dispatches on these, so that they agree on what a line
// means and on what they say of one they do not know.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kTitleDirective = "#title";
inline constexpr std::string_view kInfoDirective = "#Info";
inline constexpr std::string_view kPuzzleDirective = "#puzzle";
inline constexpr std::string_view kWordsDirective = "#words";

struct CDirectiveSplit {
  std::string_view m_word;
  // Where the rest of the line starts: behind the space that ended the
  // word, or the line's end when the word ended the line.
  std::size_t m_restAt = 0;
};

// Cuts the directive word from `line`, looking from `from` on.
CDirectiveSplit SplitDirective(std::string_view line, std::size_t from = 0);

// The rest of `line` behind the word `split` found; none when the word
// ended the line.
std::optional<std::string_view> RestOfDirective(std::string_view line,
                                                const CDirectiveSplit& split);

// The message for a line whose directive word is none of the four:
// `quotedWord` is the word as the source shows it (CLineSource::Quoted).
// A word that differs from a directive only in case, or by at most two
// slips of the keyboard, gets the directive it most likely is behind the
// message; a section marker outside its section, the question of the
// puzzle line it lacks.
std::string UnknownDirective(std::string_view quotedWord);

// The directive `word`, which is none, most likely is: the same but for
// case, or at most two slips of the keyboard away. None otherwise.
std::optional<std::string_view> DirectiveMeant(std::string_view word);

// True when `word` is one of the four directives.
bool IsDirective(std::string_view word);

// The puzzle section's marker (#puzzle_words or #puzzle_end) that `word`,
// which is neither, most likely is: the same but for case, or at most two
// slips of the keyboard away. None otherwise.
std::optional<std::string_view> MarkerMeant(std::string_view word);
