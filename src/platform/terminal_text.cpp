#include "platform/terminal_text.h"

#include <cstdint>
#include <cstring>

#include "platform/utf8_decoder.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, std::string_view introducer, unsigned value, int digits) {
  out += introducer;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

bool IsPrintableAscii(unsigned char octet) { return octet >= 0x20 && octet < 0x7F; }

// True when every byte of `text` is printable ASCII, as nearly every
// message is: it is then taken as it stands. Eight bytes a step: a byte
// below 0x20 borrows into its high bit when 0x20 is taken from it, one of
// 0x7F or above carries into it or has it set; a carry or borrow between
// bytes can only make a plain word look otherwise, which the bytes then
// settle one by one.
bool IsPlainAscii(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t at = 0;
  for (; text.size() - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (((word - 0x20 * kOnes) | (word + kOnes) | word) & kHighBits) break;
  }
  for (; at < text.size(); ++at)
    if (!IsPrintableAscii(static_cast<unsigned char>(text[at]))) return false;
  return true;
}

}  // namespace

std::string ShowOutsideText(std::string_view text) {
  std::string shown;
  AppendShownText(shown, text);
  return shown;
}

void AppendShownText(std::string& shown, std::string_view text) {
  if (IsPlainAscii(text)) {
    shown += text;
    return;
  }
  std::size_t at = 0;
  while (at < text.size()) {
    const auto octet = static_cast<unsigned char>(text[at]);
    if (octet < 0x20 || octet == 0x7F) {
      AppendEscape(shown, "\\x", octet, 2);
      ++at;
      continue;
    }
    if (octet < 0x80) {
      shown += text[at++];
      continue;
    }
    char32_t character = 0;
    if (const std::size_t length = Utf8CharacterAt(text.substr(at), character); length > 0) {
      if (character <= 0x9F) {
        AppendEscape(shown, "\\u", static_cast<unsigned>(character), 4);
      } else {
        shown.append(text.substr(at, length));
      }
      at += length;
      continue;
    }
    if (octet <= 0x9F) {
      AppendEscape(shown, "\\x", octet, 2);
    } else {
      shown += text[at];
    }
    ++at;
  }
}

std::string OneTerminalLine(std::string_view message) {
  std::string line;
  AppendOneTerminalLine(line, message);
  return line;
}

void AppendOneTerminalLine(std::string& line, std::string_view message) {
  for (;;) {
    const std::size_t lineFeed = message.find('\n');
    AppendShownText(line, message.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos) return;
    std::size_t next = lineFeed + 1;
    while (next < message.size() && (message[next] == ' ' || message[next] == '\n')) ++next;
    line.push_back(' ');
    message.remove_prefix(next);
  }
}
