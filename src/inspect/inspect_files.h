// The files plexary-inspect touches: the database and the source of names
// it reads, and the pages or the source it writes. Failures of the machine
// are exceptions, as in plexary.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be read or written; the message names the file and
// the reason, e.g. `Couldn't read "a.pdb": No such file or directory`.
class CInspectFileError : public std::runtime_error {
 public:
  explicit CInspectFileError(const std::string& message) : std::runtime_error(message) {}
};

// The database file at `path`, whole, or, when it goes on past the largest
// database its header describes (LargestFileFor), its bytes up to there
// and `passedAt` set to that size: a device or a pipe without end
// (/dev/zero) is never read for ever.
std::string ReadDatabaseFile(const std::string& path, std::optional<std::uint64_t>& passedAt);

struct COutputTarget;

// Puts `content` into `target`: a file is written beside it first and moved
// over it once complete, so a failure leaves any earlier file whole; a
// device, a FIFO or standard output takes it straight.
void WriteOutput(const COutputTarget& target, std::string_view content);
