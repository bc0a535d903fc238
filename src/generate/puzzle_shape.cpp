/*
 * Reads the blank-separated options of a puzzle into a grid size and a bit mask of directions.
 * ParsePuzzleShape offers each word to ParseGridSize first and to ParseDirections second; a word
 * that neither takes ends the parse with an error text. A field already set in the caller's shape
 * counts as given, so the shape should come in empty unless a value is meant to be refused.
 */
#include "generate/puzzle_shape.h"

#include <array>
#include <charconv>

#include "source/text_rules.h"

namespace {

constexpr std::int32_t kLargestSide = 255;

struct CNamedDirections {
  std::string_view m_name;
  std::uint8_t m_directions;
};
// Bits by direction code: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW.
constexpr std::array<CNamedDirections, 11> kNames = {{
    {"n", 1 << 0},
    {"ne", 1 << 1},
    {"e", 1 << 2},
    {"se", 1 << 3},
    {"s", 1 << 4},
    {"sw", 1 << 5},
    {"w", 1 << 6},
    {"nw", 1 << 7},
    {"easy", 1 << 2 | 1 << 4},
    {"medium", 1 << 1 | 1 << 2 | 1 << 3 | 1 << 4},
    {"hard", kAllDirections},
}};

// The check of `end` refuses a number with anything after it, such as "15a". Empty text fails in
// from_chars, and "0" and "256" fail the range.
std::optional<std::int32_t> ParseSide(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestSide)
    return std::nullopt;
  return value;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::optional<std::uint8_t> DirectionsNamed(std::string_view name) {
  const std::string lowered = Lowered(name);
  for (const CNamedDirections& named : kNames) {
    if (named.m_name == lowered) return named.m_directions;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CGridSize> ParseGridSize(std::string_view text) {
  // Only the first small "x" splits the text: "15x12x3" leaves "12x3" as the height, which
  // ParseSide refuses.
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto width = ParseSide(text.substr(0, cross));
  const auto height = ParseSide(text.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  return CGridSize{*width, *height};
}

std::optional<std::uint8_t> ParseDirections(std::string_view text) {
  std::uint8_t directions = 0;
  for (;;) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes the whole rest. An empty part, as in "N,,E", has no name in
    // the table and refuses the list. "N,easy" gives 1 | 20 = 21.
    const auto named = DirectionsNamed(text.substr(0, comma));
    if (!named) return std::nullopt;
    directions = static_cast<std::uint8_t>(directions | *named);
    if (comma == std::string_view::npos) return directions;
    text.remove_prefix(comma + 1);
  }
}

std::string DescribeGridSize(const CGridSize& size) {
  return std::to_string(size.m_width) + "x" + std::to_string(size.m_height);
}

bool ParsePuzzleShape(std::string_view text, CPuzzleShape& shape, std::string& error) {
  for (;;) {
    text = TrimLeft(text);
    if (text.empty()) return true;
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    // A second size fails here, is no direction name either, and so reaches the error branch.
    if (const auto size = ParseGridSize(word); size && !shape.m_size) {
      shape.m_size = size;
    } else if (const auto directions = ParseDirections(word); directions && !shape.m_directions) {
      shape.m_directions = directions;
    } else {
      error = "Unknown puzzle option \"" + std::string(word) +
              "\"! Give a size (15x12) and directions (easy, medium, hard "
              "or headings such as N,NE,E).";
      return false;
    }
  }
}
