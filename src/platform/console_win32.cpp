#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/wide_text.h"
#include "platform/wide_text_win32.h"

namespace {

// A text shown in a box: the program's paths are UTF-8, and so is what it
// quotes of a UTF-8 source, but what it quotes of an 8-bit source is in
// that source's bytes, which are read as Windows-1252, as its title is.
// Valid UTF-8 is read as UTF-8, as a source is judged: 8-bit text that
// happens to be valid UTF-8 beyond ASCII is rare.
std::wstring BoxText(std::string_view text) {
  if (IsUtf8(text)) return WideText(text);
  return WideText(Utf8FromWindows1252(text));
}

}  // namespace

// Each box is shown as it comes, so nothing waits to be written.
CSystemConsole::~CSystemConsole() = default;

void CSystemConsole::Flush() noexcept {}

void CSystemConsole::Show(std::string_view caption, std::string_view text) {
  // The program has no window of its own, so the box has no owner; MB_OK
  // alone gives the single OK button and no icon. The call returns only
  // once the user has dismissed the box.
  MessageBoxW(nullptr, BoxText(text).c_str(), BoxText(caption).c_str(), MB_OK);
}

void CSystemConsole::Report(const CDiagnostic& diagnostic) {
  Show(diagnostic.m_caption, diagnostic.m_boxText);
}

std::string_view ConvertEachInTurn() { return "Convert each in turn."; }
