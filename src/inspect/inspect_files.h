// The files plexary-inspect touches: the database and the source of names
// it reads, and the pages or the source it writes. Failures of the machine
// are exceptions, as in plexary.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "inspect/text_output.h"
#include "platform/source_file.h"

// A file that cannot be read or written; the message names the file and
// the reason, e.g. `Couldn't read "a.pdb": No such file or directory`.
class CInspectFileError : public std::runtime_error {
 public:
  explicit CInspectFileError(const std::string& message) : std::runtime_error(message) {}
};

// The database file, read once: a regular file is mapped where the
// platform can, anything else (a pipe, a device) read into memory.
class CDatabaseFile {
 public:
  // Opens and reads the file at `path`, or throws CInspectFileError. When
  // it goes on past the largest database its header describes
  // (LargestFileFor), its bytes are those up to there and PassedAt() that
  // size: a device or a pipe without end (/dev/zero) is never read for
  // ever.
  explicit CDatabaseFile(const std::string& path);

  std::span<const std::uint8_t> Bytes() const { return m_bytes; }
  std::optional<std::uint64_t> PassedAt() const { return m_passedAt; }

 private:
  void ReadStream(const std::string& path);

  CSourceFile m_file;
  std::string m_read;  // the bytes of a file that is not mapped
  std::span<const std::uint8_t> m_bytes;
  std::optional<std::uint64_t> m_passedAt;
};

struct COutputTarget;

// Puts what `write` makes into `target`: a file is written beside it first
// and moved over it once complete, so a failure leaves any earlier file
// whole and no part of the new one; a device or a FIFO takes it straight.
// Standard output is `standardOutput`.
void WriteOutput(const COutputTarget& target, CTextSink& standardOutput,
                 const std::function<void(CTextOutput&)>& write);

// Standard output as the programs write it (platform/output_file.h): a
// reader that went away throws CClosedPipe, any other failure
// CInspectFileError.
class CStandardOutput final : public CTextSink {
 public:
  CStandardOutput();
  ~CStandardOutput() override;
  CStandardOutput(const CStandardOutput&) = delete;
  CStandardOutput& operator=(const CStandardOutput&) = delete;
  void Take(std::string_view text) override;

 private:
  struct CFile;
  std::unique_ptr<CFile> m_file;
};
