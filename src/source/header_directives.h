// The two header directives, "#title" and "#Info": each takes one quoted
// argument from the rest of its line. A longer argument is cut, never
// refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plexary {

// Capacities of the quoted arguments, terminator included: a title keeps at
// most 79 bytes, an info text 127, a puzzle name 79.
inline constexpr std::size_t kTitleCapacity = 80;
inline constexpr std::size_t kInfoCapacity = 128;
inline constexpr std::size_t kPuzzleNameCapacity = 80;

}  // namespace plexary

inline constexpr std::string_view kBadTitle = "Incorrect title!\n Format: #title \"title\"";
inline constexpr std::string_view kBadInfo = "Incorrect Info!\n Format: #Info \"Info\"";

// The title of `rest`, the line behind "#title " (none when the directive
// ended the line); none when it holds no quoted argument.
std::optional<std::string> ReadTitle(std::optional<std::string_view> rest);
// The same for "#Info".
std::optional<std::string> ReadInfo(std::optional<std::string_view> rest);
