// The program's entry point: the command line, taken from the system in
// UTF-16 so that a path may hold any character a file name can, becomes
// the UTF-8 line the converter takes, without the program's name; the
// converter's result becomes the exit status.
#include <windows.h>

#include <exception>
#include <string>

#include "app/command_line.h"
#include "app/converter.h"
#include "platform/console.h"
#include "platform/wide_text_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CSystemConsole console;
  CConverter converter(console);
  try {
    // The narrow line WinMain is given is in the ANSI code page, which has
    // no byte for most characters of a file name.
    const std::string commandLine = NarrowText(GetCommandLineW());
    const std::string arguments(ArgumentsBehindProgramName(commandLine));
    if (const auto information = InformationRequest(arguments)) {
      console.Show(kCaptionSuccess, *information);
      return 0;
    }
    return converter.Run(arguments.c_str());
  } catch (const std::exception& failure) {
    // Run reports the failures it expects itself; this is the last resort
    // for anything else, and there is no console to print it on. A silent
    // run stays silent: nobody may be there to dismiss a box.
    if (!converter.IsSilent()) console.Show(kCaptionError, failure.what());
    return 1;
  }
}
