// A whole file held for reading, up to a named bound: a regular file as it
// lies mapped, any other (a pipe, a device) read in pieces, refused as
// soon as it passes the bound, so that an endless stream such as /dev/zero
// ends with a message rather than with memory spent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/source_file.h"

class CHeldFile {
 public:
  enum class COpened { kHeld, kNotFound, kTooLarge };
  // Holds the file at `path`, at most `bound` bytes of it. Throws
  // CPlatformError when reading fails.
  COpened Open(const std::string& path, std::uint64_t bound);
  // Good while the file is held.
  std::string_view Bytes() const { return m_bytes; }

 private:
  CSourceFile m_file;
  std::string m_read;
  std::string_view m_bytes;
};
