#include <windows.h>

#include <string>

#include "platform/system_error_win32.h"

std::string DescribeSystemError(unsigned long code) {
  char text[512];
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, text, sizeof text, nullptr);
  // The system ends its messages with CR LF (and a full stop, which the
  // message around it does not want either: POSIX reasons have none).
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.'))
    --length;
  if (length == 0) return "error " + std::to_string(code);
  return std::string(text, length);
}
