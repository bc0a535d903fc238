#include "platform/file_name.h"

// Any byte but the separator (and NUL, which a C string cannot hold
// anyway) may stand in a POSIX file name.
bool IsForbiddenFileNameCharacter(char) { return false; }

// A POSIX file name is bytes: an 8-bit title names the file with its own,
// as it always did, and a UTF-8 one is already what a UTF-8 system shows.
std::string PathTextOfTitle(std::string title, CTitleEncoding) { return title; }

std::string_view LastPathPart(std::string_view path) {
  const auto separator = path.find_last_of("/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
