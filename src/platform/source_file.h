// The source file, opened read-only. It hands out raw bytes; the text-mode
// rules (CR LF, the end-of-file byte) are applied by the line reader, the
// same code on every platform, so every build reads a source alike.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/byte_stream.h"

// What makes two paths the same file: on POSIX the device and inode.
struct CFileIdentity {
  std::uint64_t m_volume = 0;
  std::uint64_t m_index = 0;
  bool operator==(const CFileIdentity&) const = default;
};

// The identity of the file at `path`, or none when nothing is there.
std::optional<CFileIdentity> IdentifyFile(const std::string& path);

// What is at a path, as far as a command line cares.
enum class CPathKind { kNothing, kFile, kDirectory };
CPathKind KindOfPath(const std::string& path);

class CSourceFile final : public CByteStream {
 public:
  CSourceFile();
  ~CSourceFile() override;
  CSourceFile(const CSourceFile&) = delete;
  CSourceFile& operator=(const CSourceFile&) = delete;

  // Opens the file at `path` for reading. Returns false when it cannot be
  // opened or is no file to read (a directory, say); no failure is raised.
  bool Open(const std::string& path);
  // The system's reason why the last Open failed.
  const std::string& OpenFailure() const { return m_openFailure; }
  bool IsOpen() const;
  void Close();
  // The identity of the open file.
  std::optional<CFileIdentity> Identity() const;
  // False for a pipe, a FIFO, a terminal or a device: a stream that is no
  // file in a folder of the user's.
  bool IsRegularFile() const;

  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override;
  // Seeks in a regular file only: other files (a pipe, a device) may accept
  // the seek and still not give the same bytes again.
  bool SeekTo(std::uint64_t offset) override;
  // A regular file is mapped read-only where the platform allows. Should
  // another program cut it short while it is read, reading the pages it
  // lost ends the process with SIGBUS, which the output file cleans up
  // after (platform/output_file.h).
  std::optional<std::span<const std::uint8_t>> Mapped() override;

 private:
  struct CHandle;
  std::unique_ptr<CHandle> m_handle;
  std::string m_path;
  std::string m_openFailure;
};
