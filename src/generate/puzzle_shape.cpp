/*
 * Reads grid sizes and directions out of single words and gathers them into a puzzle's shape.
 * ParsePuzzleShapeWord tries a word as a size first and as directions next, and refuses a second
 * of either kind. A word that has the form of a size but a wrong value gets a message of its own
 * instead of passing for an unknown option.
 */
#include "generate/puzzle_shape.h"

#include <array>
#include <charconv>

namespace {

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

constexpr std::string_view kGiveShape =
    " Give a size (15x12) and directions (easy, medium, hard or headings such as N,NE,E).";

// Refusing signs here matters, as from_chars would take a minus. An empty text fails too, so "x12"
// is no size.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A side of all digits, however many: too many is a side too large.
std::int64_t SideOf(std::string_view digits) {
  std::int64_t value = 0;
  const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return fault == std::errc() ? value : std::int64_t{1} << 40;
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

CSizeText ParseGridSize(std::string_view text) {
  CSizeText parsed;
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return parsed;
  const std::string_view widthText = text.substr(0, cross);
  // Only the first x divides, so "15x12x3" leaves "12x3" as the height and is no size.
  const std::string_view heightText = text.substr(cross + 1);
  if (!AllDigits(widthText) || !AllDigits(heightText)) return parsed;
  parsed.m_isSize = true;
  const std::int64_t width = SideOf(widthText);
  const std::int64_t height = SideOf(heightText);
  if (width > kLargestSide || height > kLargestSide) {
    parsed.m_fault = "each side is at most 255";
  } else if (width < 1 || height < 1) {
    parsed.m_fault = "each side is at least 1";
  } else {
    parsed.m_size = CGridSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  }
  return parsed;
}

// Parts are joined bit by bit, so repeats and overlaps do no harm: "N,NE,E" gives 1 | 2 | 4 = 7,
// and "E,easy" the same as "easy". An empty part, as in "N,,E" or after a last comma, has no name
// and voids the whole text.
std::optional<std::uint8_t> ParseDirections(std::string_view text) {
  std::uint8_t directions = 0;
  for (;;) {
    const std::size_t comma = text.find(',');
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

// `shape` changes only when the word is accepted, and `error` only when it is refused.
bool ParsePuzzleShapeWord(std::string_view word, CPuzzleShape& shape, std::string& error,
                          const std::string& shownWord) {
  const std::string quoted = "\"" + shownWord + "\"";
  if (const CSizeText size = ParseGridSize(word); size.m_isSize) {
    if (!size.m_fault.empty()) {
      error = "Incorrect size " + quoted + ": " + size.m_fault + ".";
    } else if (shape.m_size) {
      error = "A second size " + quoted + ": give one size a puzzle.";
    } else {
      shape.m_size = size.m_size;
      return true;
    }
    return false;
  }
  if (const auto directions = ParseDirections(word)) {
    if (!shape.m_directions) {
      shape.m_directions = directions;
      return true;
    }
    error = "A second set of directions " + quoted + ": give them in one word, such as N,NE,E.";
    return false;
  }
  error = "Unknown puzzle option " + quoted + "!" + std::string(kGiveShape);
  return false;
}
