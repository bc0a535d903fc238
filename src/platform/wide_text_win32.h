// The UTF-8 of the program and the wchar_t strings of the Windows API,
// which hold UTF-16: the conversions of wide_text.h in the system's types.
#pragma once

#include <string>
#include <string_view>

#include "platform/wide_text.h"

inline std::wstring WideText(std::string_view utf8) {
  const std::u16string wide = Utf16FromUtf8(utf8);
  return {wide.begin(), wide.end()};
}

inline std::string NarrowText(std::wstring_view wide) {
  const std::u16string units(wide.begin(), wide.end());
  return Utf8FromUtf16(units);
}
