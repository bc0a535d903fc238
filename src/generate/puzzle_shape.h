// The two things a draft puzzle may say about the grid it wants, on its
// "#puzzle" line or, for every puzzle, on the command line: the size, as
// "15x12" or "15X12" (width x height), and the directions its words may
// run in, as compass headings ("N,NE,E") or a level ("easy" E, S; "medium"
// E, S, SE, NE; "hard" all eight), letters in either case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CGridSize {
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  bool operator==(const CGridSize&) const = default;
};

// Bit d stands for direction code d (0 up, clockwise).
inline constexpr std::uint8_t kAllDirections = 0xFF;
inline constexpr std::int32_t kLargestSide = 255;

// What a word that may be a size says.
struct CSizeText {
  // False for a word that is no size at all (no digits on both sides of
  // one x): it may be something else.
  bool m_isSize = false;
  std::optional<CGridSize> m_size;
  // Why a size is wrong, for a word that is one.
  std::string m_fault;
};

CSizeText ParseGridSize(std::string_view text);

// A level or a comma-separated list of headings; none when a part is
// neither.
std::optional<std::uint8_t> ParseDirections(std::string_view text);

std::string DescribeGridSize(const CGridSize& size);

struct CPuzzleShape {
  std::optional<CGridSize> m_size;
  std::optional<std::uint8_t> m_directions;
};

// The words after a "#puzzle" line's quoted name, separated by blanks,
// each a size or directions. Returns false with `error` set for any other
// word, a wrong size, or a second size or a second set of directions;
// `shown` gives a word of the line as the draft has it, for the message.
template <typename CShow>
bool ParsePuzzleShape(std::string_view text, CPuzzleShape& shape, std::string& error,
                      const CShow& shown);
bool ParsePuzzleShapeWord(std::string_view word, CPuzzleShape& shape, std::string& error,
                          const std::string& shownWord);

template <typename CShow>
bool ParsePuzzleShape(std::string_view text, CPuzzleShape& shape, std::string& error,
                      const CShow& shown) {
  for (;;) {
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 0x20) ++start;
    text.remove_prefix(start);
    if (text.empty()) return true;
    std::size_t end = 0;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > 0x20) ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    if (!ParsePuzzleShapeWord(word, shape, error, shown(word))) return false;
  }
}
