// The two files plexary-inspect touches: the database it reads and the
// page it writes. Failures of the machine are exceptions, as in plexary.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be read or written; the message names the file and
// the reason, e.g. `Couldn't read "a.pdb": No such file or directory`.
class CInspectFileError : public std::runtime_error {
 public:
  explicit CInspectFileError(const std::string& message) : std::runtime_error(message) {}
};

// The whole content of the file at `path`.
std::string ReadWholeFile(const std::string& path);

// Puts `content` into the file at `path`: written beside it first and
// moved over it once complete, so a failure leaves any earlier file whole.
void ReplaceFile(const std::string& path, std::string_view content);

// True when both paths name one existing file.
bool IsSameFile(const std::string& first, const std::string& second);
