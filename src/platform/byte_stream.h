// A source of bytes read front to back, such as an open file. The line
// reader works on this, so it can be tested on bytes held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CByteStream {
 public:
  virtual ~CByteStream() = default;
  // Reads up to `capacity` bytes into `buffer` and returns how many were
  // read; 0 means the end. Throws CPlatformError when reading fails.
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t capacity) = 0;
  // Goes to the byte `offset` bytes from the start, so that the stream can
  // be read again from there. Returns false, having changed nothing, for a
  // stream that cannot go back (a pipe, a terminal); the caller must then
  // keep what it needs.
  virtual bool SeekTo(std::uint64_t /*offset*/) { return false; }
  // All bytes of the stream, when they can lie in memory that stays
  // readable until the stream is closed (a mapped file), so that a reader
  // may point into them instead of copying; none otherwise (a pipe, an
  // empty file). Asked for before anything is read.
  virtual std::optional<std::span<const std::uint8_t>> Mapped() { return std::nullopt; }
};
