/*
 * Turns bytes of the handheld's character set into UTF-8 for display, one character a byte, with
 * CharacterOf choosing it for whole texts and single bytes alike.
 */
#include "inspect/palm_text.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/utf8_decoder.h"
#include "source/palm_latin.h"

namespace {

constexpr char32_t kUnassigned = 0xFFFD;
constexpr char32_t kControlPictures = 0x2400;  // U+2400 pictures NUL
constexpr char32_t kDeletePicture = 0x2421;

char32_t CharacterOf(std::uint8_t byte) {
  // A line feed, 0x0A, becomes the picture U+240A, so it cannot break a line.
  if (byte < 0x20) return kControlPictures + byte;
  if (byte == 0x7F) return kDeletePicture;
  const char32_t shown = PalmLatinToUnicode(byte);
  // The few C1 control codes of the set could steer a terminal.
  if (shown >= 0x80 && shown < 0xA0) return kUnassigned;
  return shown;
}

}  // namespace

std::string PalmTextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) AppendUtf8(out, CharacterOf(static_cast<std::uint8_t>(byte)));
  return out;
}

std::string_view PalmByteAsUtf8(char byte) {
  // Built once, on the first call; being static, it keeps the returned views valid afterwards.
  static const std::array<std::string, 256> kShown = [] {
    std::array<std::string, 256> shown;
    for (std::size_t b = 0; b < shown.size(); ++b)
      AppendUtf8(shown[b], CharacterOf(static_cast<std::uint8_t>(b)));
    return shown;
  }();
  return kShown[static_cast<unsigned char>(byte)];
}
