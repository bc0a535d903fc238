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
  bool silent = false;
  try {
    // The narrow line WinMain is given is in the ANSI code page, which has
    // no byte for most characters of a file name.
    const std::string whole = NarrowText(GetCommandLineW());
    const std::string_view arguments = ArgumentsBehindProgramName(whole);
    // There is no console to print on: the usage and the version come in a
    // box, as every other outcome does.
    if (auto information = InformationRequest(arguments)) {
      // A box needs no line end after its last line.
      while (!information->empty() && information->back() == '\n') information->pop_back();
      console.Show(kCaptionSuccess, *information);
      return 0;
    }
    const CCommandLine commandLine = ParseCommandLine(arguments);
    silent = commandLine.m_options.m_silent;
    CConverter converter(console);
    return converter.Run(commandLine);
  } catch (const std::exception& failure) {
    // Run reports the failures it expects itself; this is the last resort
    // for anything else. A silent run stays silent: nobody may be there to
    // dismiss a box.
    if (!silent) console.Show(kCaptionError, failure.what());
    return 1;
  }
}
