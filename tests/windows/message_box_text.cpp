// message_box_text CAPTION
//
// Finds the message box (a top-level dialog) whose caption is CAPTION and
// prints what a user would see of it, one fact a line:
//   caption: <the caption>
//   text: <the message, as it stands, in UTF-8; it may run over several
//         lines>
//   buttons: <the visible buttons' labels, separated by spaces>
//   icon: none | shown
//   owner: none | a window
// Exit status 0 when the box was found within a few seconds, 2 otherwise,
// 1 on a wrong command line. The box is left open.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kDialogClass = "#32770";
constexpr int kAttempts = 50;
constexpr DWORD kPause = 100;         // ms between attempts
constexpr UINT kReplyTimeout = 2000;  // ms a window may take to answer

struct CBox {
  std::string m_text;
  std::vector<std::string> m_buttons;
  bool m_icon = false;
};

std::string Utf8Of(const std::wstring& text) {
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// Asks the window itself, which also works when it belongs to another
// process (the system carries WM_GETTEXT across). In UTF-16, printed as
// UTF-8: the ANSI code page would lose what it has no byte for.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeout,
                           &length))
    return "";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kReplyTimeout, &copied))
    return "";
  text.resize(copied);
  return Utf8Of(text);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM context) {
  auto& box = *reinterpret_cast<CBox*>(context);
  if (!IsWindowVisible(child)) return TRUE;
  const std::string kind = ClassOf(child);
  if (lstrcmpiA(kind.c_str(), "Button") == 0) {
    box.m_buttons.push_back(TextOf(child));
  } else if (lstrcmpiA(kind.c_str(), "Static") == 0) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON) {
      DWORD_PTR icon = 0;
      SendMessageTimeoutA(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeout, &icon);
      if (icon != 0) box.m_icon = true;
    } else {
      const std::string text = TextOf(child);
      if (!text.empty()) box.m_text += text;
    }
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: message_box_text CAPTION\n");
    return 1;
  }
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < kAttempts && dialog == nullptr; ++attempt) {
    dialog = FindWindowA(kDialogClass, argv[1]);
    if (dialog == nullptr) Sleep(kPause);
  }
  if (dialog == nullptr) {
    std::fprintf(stderr, "message_box_text: no box captioned \"%s\"\n", argv[1]);
    return 2;
  }
  CBox box;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&box));
  std::string buttons;
  for (const auto& label : box.m_buttons) buttons += (buttons.empty() ? "" : " ") + label;
  std::printf("caption: %s\ntext: %s\nbuttons: %s\nicon: %s\nowner: %s\n", TextOf(dialog).c_str(),
              box.m_text.c_str(), buttons.c_str(), box.m_icon ? "shown" : "none",
              GetWindow(dialog, GW_OWNER) == nullptr ? "none" : "a window");
  return 0;
}
