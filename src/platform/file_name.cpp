#include "platform/file_name.h"

#include <algorithm>

namespace {

bool IsUnsafeInFileName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '/' || c == '\\' || (byte >= 0x01 && byte <= 0x1F) || byte == 0x7F ||
         IsForbiddenFileNameCharacter(c);
}

// A C1 control in UTF-8 is the byte 0xC2 followed by one of 0x80-0x9F.
bool IsControlOfC1(std::string_view name, std::size_t at) {
  return at + 1 < name.size() && static_cast<unsigned char>(name[at]) == 0xC2 &&
         static_cast<unsigned char>(name[at + 1]) <= 0x9F &&
         static_cast<unsigned char>(name[at + 1]) >= 0x80;
}

std::string WithoutControlsOfC1(std::string_view title) {
  std::string name;
  name.reserve(title.size());
  for (std::size_t at = 0; at < title.size(); ++at) {
    if (IsControlOfC1(title, at)) {
      name.push_back('_');
      ++at;
    } else {
      name.push_back(title[at]);
    }
  }
  return name;
}

}  // namespace

// Every byte replaced is ASCII, and UTF-8 uses no ASCII byte inside a
// character, so the replacement cannot break a character.
std::string FileNameFromTitle(std::string_view title) {
  std::string name = WithoutControlsOfC1(title);
  std::replace_if(name.begin(), name.end(), IsUnsafeInFileName, '_');
  if (name.empty()) return "_";
  if (name.front() == '.') name.front() = '_';
  if (IsReservedDeviceName(name)) name.insert(0, "_");
  return name;
}
