// The files plexary-inspect touches: the database and the source of names
// it reads, and the pages or the source it writes. Failures of the machine
// are exceptions, as in plexary.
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

struct COutputTarget;

// Puts `content` into `target`: a file is written beside it first and moved
// over it once complete, so a failure leaves any earlier file whole; a
// device, a FIFO or standard output takes it straight.
void WriteOutput(const COutputTarget& target, std::string_view content);
