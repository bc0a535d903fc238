// How a text from the database is shown on a desktop. The handheld's
// character set is not the desktop's, so every byte goes through this one
// conversion, whatever shows it (report, page, error message).
#pragma once

#include <string>
#include <string_view>

#include "inspect/text_output.h"

// The bytes of a text from the file as UTF-8, one character per byte, so
// the display never hides a byte or lets one act as a control: bytes
// 0x00-0x1F and 0x7F become the Unicode control pictures (a TAB shows as
// U+2409), 0x20-0x7E stand for themselves, and 0x80-0xFF are taken as
// Palm Latin, with its four control codes shown as U+FFFD.
std::string PalmTextToUtf8(std::string_view text);

// PalmTextToUtf8 of the one byte `byte`, looked up.
std::string_view PalmByteAsUtf8(char byte);

// Writes PalmTextToUtf8(text).
inline void WritePalmText(CTextOutput& out, std::string_view text) {
  for (char byte : text) out += PalmByteAsUtf8(byte);
}
