#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/wide_text.h"
#include "platform/wide_text_win32.h"

namespace {

// A text shown in a box: the program's paths are UTF-8, and so is what it
// quotes of a UTF-8 source, but what it quotes of an 8-bit source is in
// that source's bytes, which are read as Windows-1252, as its title is.
// This is the verdict the source itself was given: 8-bit text that is
// also valid UTF-8 is rare enough to read as UTF-8.
std::wstring BoxText(std::string_view text) {
  if (IsUtf8(text)) return WideText(text);
  return WideText(Utf8FromWindows1252(text));
}

}  // namespace

void CSystemConsole::Show(std::string_view caption, std::string_view text) {
  // The program has no window of its own, so the box has no owner; MB_OK
  // alone gives the single OK button and no icon. The call returns only
  // once the user has dismissed the box.
  MessageBoxW(nullptr, BoxText(text).c_str(), BoxText(caption).c_str(), MB_OK);
}
