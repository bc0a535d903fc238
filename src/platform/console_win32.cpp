#include <windows.h>

#include <string>

#include "platform/console.h"

void CSystemConsole::Show(std::string_view caption, std::string_view text) {
  // The program has no window of its own, so the box has no owner; MB_OK
  // alone gives the single OK button and no icon. The call returns only
  // once the user has dismissed the box.
  const std::string captionText(caption);
  const std::string bodyText(text);
  MessageBoxA(nullptr, bodyText.c_str(), captionText.c_str(), MB_OK);
}
