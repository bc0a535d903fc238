// Where an output of ours goes, decided from what its path names before a
// byte is written, so that no run replaces a file it was not asked to,
// breaks a device or a link, or writes twice into one file:
//   - nothing there, or a regular file: a temporary file beside it, renamed
//     over it once complete (platform/output_file.h);
//   - a symbolic link: the file it names is replaced the same way and the
//     link stays, as cp and editors do; a dangling link, and a link that
//     belongs to another user in a directory others may write to, are
//     refused (a planted link must not turn a run against another file);
//   - a character device or a FIFO (a terminal, a pipe, /dev/null): written
//     straight into, with no temporary file and no rename;
//   - a directory, a block device or a socket: refused.
// On Windows a reparse point is a link and a reserved name (NUL, CON, ...)
// a device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/source_file.h"

enum class COutputKind {
  // Nothing is there yet.
  kNewFile,
  // A regular file, named directly or through a link.
  kFile,
  // A character device or a FIFO, written straight into.
  kStream,
  // The process's standard output ("-" on a command line).
  kStandardOutput,
};

// What two targets, or a target and an input, are compared by: the file's
// identity where one exists, else the identity of the directory it would
// go into and its name there. So `key.html`, `./key.html`, a hard link and
// a link to it are one place, whether the file exists yet or not.
struct COutputPlace {
  CFileIdentity m_file;
  std::string m_name;
  bool operator==(const COutputPlace&) const = default;
};

struct COutputTarget {
  // The path as the user gave it, for messages.
  std::string m_given;
  // What is opened or replaced: the file a link names, else m_given.
  std::string m_path;
  COutputKind m_kind = COutputKind::kNewFile;
  COutputPlace m_place;
  // The size of the file to be replaced (kFile only).
  std::uint64_t m_size = 0;
};

// Looks at what `path` names. The fault names the path, and the link's
// file for a link, and says what to give instead.
CResult<COutputTarget> FindOutputTarget(const std::string& path);

// The process's standard output as a target.
COutputTarget StandardOutputTarget();

// True when `target` would write into the existing file at `inputPath`.
bool WritesOnto(const COutputTarget& target, const std::string& inputPath);

// Up to `count` bytes from the start of the file `target` would replace
// (none for a target that is no regular file), or why they cannot be read.
CResult<std::string> ReadStartOf(const COutputTarget& target, std::size_t count);

// Tells, from the start of an existing file, whether an output of the same
// kind wrote it.
using CWrittenByUs = std::function<bool(std::string_view start)>;

// The refusal for replacing `target` without --force: a regular file that
// is not empty and whose first `count` bytes `writtenByUs` does not
// recognise, e.g. `"week12.txt" exists and was not written by
// plexary-inspect --source; give --force to replace it.`, `notOurs` being
// the words after "exists and". None when the target may be replaced.
std::optional<std::string> RefusalToReplace(const COutputTarget& target, std::size_t count,
                                            const CWrittenByUs& writtenByUs,
                                            std::string_view notOurs);
