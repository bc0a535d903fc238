#include <string_view>

#include "platform/file_name.h"

// The characters Windows reserves in file names: the control bytes 1-31,
// and those with a meaning of their own in a path (':' would name a drive
// or a file's alternate data stream, '*' and '?' are wildcards).
bool IsForbiddenFileNameCharacter(char c) {
  constexpr std::string_view kReserved = "<>:\"|?*";
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 1 && byte <= 31) ||
         kReserved.find(c) != std::string_view::npos;
}
