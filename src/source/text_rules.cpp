/*
 * Escapes control bytes for messages, and copies a quoted argument out of a line while telling
 * where reading goes on.
 */
#include "source/text_rules.h"

#include <algorithm>

std::string ShowControlBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Unsigned, since where char is signed the letters from 0x80 up would compare as below 0x20.
    const auto octet = static_cast<unsigned char>(c);
    if (octet < 0x20 || octet == 0x7F) {
      shown += "\\x";
      shown += kHex[octet >> 4];
      shown += kHex[octet & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::optional<std::size_t> ParseQuotedArgument(std::string_view text, std::string& destination,
                                               std::size_t capacity) {
  const std::optional<std::string_view> argument = QuotedArgument(text);
  if (!argument) return std::nullopt;
  // A capacity of 8 keeps 7 bytes; 0 - 1 would wrap and keep everything.
  const std::size_t kept = capacity == 0 ? 0 : capacity - 1;
  destination.assign(argument->substr(0, kept));
  // Just behind the closing quote.
  return static_cast<std::size_t>(argument->data() - text.data()) + argument->size() + 1;
}
