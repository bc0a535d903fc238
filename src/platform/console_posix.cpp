#include <cstdio>
#include <string>

#include "platform/console.h"

void CSystemConsole::Show(std::string_view caption, std::string_view text) {
  // Success is the program's result and goes to stdout; errors and warnings
  // go to stderr so that they stay visible when stdout is redirected.
  std::FILE* stream = caption == kCaptionSuccess ? stdout : stderr;
  std::string line;
  line.reserve(caption.size() + text.size() + 3);
  line.append(caption).append(": ").append(text).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}
