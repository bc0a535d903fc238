// A temporary file that holds bytes for a while and goes when it is
// closed: a source read from a pipe is kept there, on disk rather than in
// memory, while its encoding is judged, so that it can be read a second
// time like a file. It has no name anyone could open (or it loses its name
// at once), so nothing is left behind, whatever ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class CSpoolFile {
 public:
  // Makes the file in the directory for temporary files ($TMPDIR, else
  // /tmp; on Windows the user's temporary folder). Throws CPlatformError
  // when it cannot.
  CSpoolFile();
  ~CSpoolFile();
  CSpoolFile(const CSpoolFile&) = delete;
  CSpoolFile& operator=(const CSpoolFile&) = delete;

  // Appends all of `bytes` or throws CPlatformError.
  void Append(std::span<const std::uint8_t> bytes);
  // Reads up to `capacity` bytes from `offset` and returns how many; 0 at
  // the end. Throws CPlatformError when reading fails.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity);
  std::uint64_t Size() const { return m_size; }

 private:
  struct CHandle;
  std::unique_ptr<CHandle> m_handle;
  std::uint64_t m_size = 0;
};
