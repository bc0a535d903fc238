#include <windows.h>

#include "platform/terminal.h"

// A console that understands escape sequences; a redirected handle has no
// console mode at all.
bool StandardOutputTakesColour() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !::GetConsoleMode(output, &mode)) return false;
  return ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void ReportClosedPipesAsErrors() {}
