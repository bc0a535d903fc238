// The output file, written so that a failure never leaves anything behind:
// the bytes go into a new temporary file beside the target, which replaces
// the target only once every byte is written and the file is closed. Until
// Commit() succeeds the target is untouched, and the destructor removes the
// temporary file of an uncommitted write. What the target is decides how it
// is written (platform/output_target.h): a link's file is replaced where it
// lies, and a device, a FIFO or standard output takes the bytes straight.
//
// A file that replaces another keeps the other's permission bits, and its
// owner and group where the process may set them; a new one gets 0666
// narrowed by the umask. On POSIX, SIGINT, SIGTERM, SIGHUP and SIGBUS during
// the write remove the temporary file before they end the process (one
// output file at a time has this care).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct COutputTarget;

class COutputFile {
 public:
  // Creates the temporary file for `target`, or opens the stream it is.
  // Throws CPlatformError naming the target when it cannot.
  explicit COutputFile(const COutputTarget& target);
  // The same for the target `path` names; a target that may not be written
  // (a directory, a dangling link, ...) throws CPlatformError saying why.
  explicit COutputFile(const std::string& path);
  ~COutputFile();
  COutputFile(const COutputFile&) = delete;
  COutputFile& operator=(const COutputFile&) = delete;

  // Writes all of `bytes` or throws CPlatformError.
  void Write(std::span<const std::uint8_t> bytes);
  // Writes all of `pieces`, one after another, with as few calls to the
  // system as it allows, or throws CPlatformError.
  void Write(std::span<const std::span<const std::uint8_t>> pieces);
  // Closes the file and moves it over the target. Throws CPlatformError on
  // failure, after removing the temporary file.
  void Commit();

 private:
  void OpenStream(const std::string& path);
  void CreateTemporaryBeside(const std::string& replaced);

  struct CHandle;
  std::unique_ptr<CHandle> m_handle;
  std::string m_path;
};
