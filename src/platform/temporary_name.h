// What both platforms' output files share: the texts of their failures and
// the name of the temporary file a write goes into first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr const char* kCreateFailure = "Couldn't create the output file";
inline constexpr const char* kOpenFailure = "Couldn't open the output file";

// An existing output file whose first bytes cannot be read: whether it may
// be replaced cannot be told.
inline std::string DescribeUnreadableStart(const std::string& path, const std::string& reason) {
  return "Couldn't read the output file \"" + path +
         "\" to tell whether it may be replaced: " + reason;
}
inline constexpr const char* kWriteFailure = "Couldn't write the output file";
inline constexpr const char* kReplaceFailure = "Couldn't replace the output file";

// A name beside `path`, in the same directory (everything up to the last of
// `separators`): the move that completes the write must stay on one file
// system to replace the target in one step. The caller creates it
// exclusively, so it never writes into somebody else's file.
inline std::string TemporaryNameBeside(const std::string& path, std::string_view separators,
                                       std::uint64_t random) {
  const auto separator = path.find_last_of(separators);
  const std::string directory = separator == std::string::npos ? "" : path.substr(0, separator + 1);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".plexary-%016llx.tmp",
                static_cast<unsigned long long>(random));
  return directory + suffix;
}
