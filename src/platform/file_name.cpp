#include "platform/file_name.h"

#include <algorithm>

namespace {

bool IsUnsafeInFileName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '/' || c == '\\' || (byte >= 0x01 && byte <= 0x1F) || byte == 0x7F ||
         IsForbiddenFileNameCharacter(c);
}

}  // namespace

// Every byte replaced is ASCII, and neither UTF-8 nor Windows-1252 uses an
// ASCII byte inside a character of another, so the replacement may come
// before the title is put into the text of paths.
std::string FileNameFromTitle(std::string_view title, CTitleEncoding encoding) {
  std::string name(title);
  std::replace_if(name.begin(), name.end(), IsUnsafeInFileName, '_');
  return PathTextOfTitle(std::move(name), encoding);
}
