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

// A write into a pipe or FIFO whose reader has gone (`... | head`): the
// programs end quietly then, with status 1, as other tools do.
class CClosedPipe final : public CPlatformError {
 public:
  using CPlatformError::CPlatformError;
};

// Builds the message for a failed file operation: `<what> "<path>": <reason>`.
std::string DescribeFileFailure(const std::string& what, const std::string& path,
                                const std::string& reason);
