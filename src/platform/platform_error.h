// A failure of the machine rather than of the source: a file that cannot be
// read, created, written or renamed. The message is complete and names the
// file, e.g. `Couldn't write the output file "words.pdb": No space left on
// device`; the run shows it as it stands.
#pragma once

#include <stdexcept>
#include <string>

class CPlatformError : public std::runtime_error {
 public:
  explicit CPlatformError(const std::string& message) : std::runtime_error(message) {}
};

// Builds the message for a failed file operation: `<what> "<path>": <reason>`.
std::string DescribeFileFailure(const std::string& what, const std::string& path,
                                const std::string& reason);
