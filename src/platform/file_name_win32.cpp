#include <string_view>

#include "platform/file_name.h"
#include "platform/wide_text.h"

// The characters Windows reserves in file names: the control bytes 1-31,
// and those with a meaning of their own in a path (':' would name a drive
// or a file's alternate data stream, '*' and '?' are wildcards).
bool IsForbiddenFileNameCharacter(char c) {
  constexpr std::string_view kReserved = "<>:\"|?*";
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 1 && byte <= 31) || kReserved.find(c) != std::string_view::npos;
}

// An 8-bit source was most likely written on Windows, in its Western code
// page, from which the handheld's Palm Latin differs in only six bytes of
// 0x80-0x9F; so that is how its title is read.
std::string PathTextOfTitle(std::string title, CTitleEncoding encoding) {
  if (encoding == CTitleEncoding::kUtf8) return title;
  return Utf8FromWindows1252(title);
}

std::string_view LastPathPart(std::string_view path) {
  const auto separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
