// The program's entry point: Windows hands over the command line without
// the program's name, which is exactly the line the converter takes, and
// the converter's result becomes the exit status.
#include <windows.h>

#include <exception>

#include "app/converter.h"
#include "platform/console.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  CSystemConsole console;
  CConverter converter(console);
  try {
    return converter.Run(commandLine);
  } catch (const std::exception& failure) {
    // Run reports the failures it expects itself; this is the last resort
    // for anything else, and there is no console to print it on. A silent
    // run stays silent: nobody may be there to dismiss a box.
    if (!converter.m_options.m_silent) console.Show(kCaptionError, failure.what());
    return 1;
  }
}
