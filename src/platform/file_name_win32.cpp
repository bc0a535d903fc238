#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/file_name.h"

// The characters Windows reserves in file names: the control bytes 1-31,
// and those with a meaning of their own in a path (':' would name a drive
// or a file's alternate data stream, '*' and '?' are wildcards).
bool IsForbiddenFileNameCharacter(char c) {
  constexpr std::string_view kReserved = "<>:\"|?*";
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 1 && byte <= 31) || kReserved.find(c) != std::string_view::npos;
}

// Writing to such a name writes into the device, in whatever folder and
// with whatever extension ("nul.pdb", "CON "), and no file of that name can
// be made.
bool IsReservedDeviceName(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kFixed.begin(), kFixed.end(), base) != kFixed.end()) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

std::string_view LastPathPart(std::string_view path) {
  const auto separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
