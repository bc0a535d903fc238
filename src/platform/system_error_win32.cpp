#include "platform/system_error_win32.h"

#include <windows.h>

#include <string>

#include "platform/wide_text_win32.h"

// Asked for in UTF-16, so that a message in any language reaches the
// program's UTF-8 whole.
std::string DescribeSystemError(unsigned long code) {
  wchar_t text[512];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text / sizeof text[0], nullptr);
  // The system ends its messages with CR LF (and a full stop, which the
  // message around it does not want either: POSIX reasons have none).
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                        text[length - 1] == L' ' || text[length - 1] == L'.'))
    --length;
  if (length == 0) return "error " + std::to_string(code);
  return NarrowText({text, length});
}
