// The two things a draft puzzle may say about the grid it wants, on its
// "#puzzle" line or, for every puzzle, on the command line: the size, as
// "15x12" (width x height), and the directions its words may run in, as
// compass headings ("N,NE,E") or a level ("easy" E, S; "medium" E, S, SE,
// NE; "hard" all eight).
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

// "WxH" with both sides from 1 to 255, or none.
std::optional<CGridSize> ParseGridSize(std::string_view text);

// A level or a comma-separated list of headings, letters in either case;
// none when a part is neither.
std::optional<std::uint8_t> ParseDirections(std::string_view text);

std::string DescribeGridSize(const CGridSize& size);

struct CPuzzleShape {
  std::optional<CGridSize> m_size;
  std::optional<std::uint8_t> m_directions;
};

// The words after a "#puzzle" line's quoted name, separated by blanks,
// each a size or directions. Returns false with `error` set for any other
// word, or for a second size or a second set of directions.
bool ParsePuzzleShape(std::string_view text, CPuzzleShape& shape, std::string& error);
