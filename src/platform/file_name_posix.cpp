#include "platform/file_name.h"

// Any byte but the separator (and NUL, which a C string cannot hold
// anyway) may stand in a POSIX file name.
bool IsForbiddenFileNameCharacter(char /*character*/) { return false; }

bool IsReservedDeviceName(std::string_view /*name*/) { return false; }

std::string_view LastPathPart(std::string_view path) {
  const auto separator = path.find_last_of('/');
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
