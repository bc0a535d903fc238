// The two header directives, "#title" and "#Info": each takes one quoted
// argument from the rest of its line. A longer argument is cut, never
// refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "source/format.h"

inline constexpr std::string_view kBadTitle = "Incorrect title!\n Format: #title \"title\"";
inline constexpr std::string_view kBadInfo = "Incorrect Info!\n Format: #Info \"Info\"";

// The title of `rest`, the line behind "#title " (none when the directive
// ended the line), or kBadTitle when it holds no quoted argument.
CResult<std::string> ReadTitle(std::optional<std::string_view> rest);
// The same for "#Info", with kBadInfo.
CResult<std::string> ReadInfo(std::optional<std::string_view> rest);
