// A stream that cannot go back (a pipe), made one that can from the point
// it is wrapped at: every byte read through it is also kept in a spool
// file, and a seek back to any of those bytes reads them from there. Once
// it has gone back, what comes after the spooled bytes is read from the
// stream again and no longer kept, so the spool holds only what was read
// ahead.
#pragma once

#include <cstdint>

#include "platform/byte_stream.h"
#include "platform/spool_file.h"

class CSpooledStream final : public CByteStream {
 public:
  // `position` is how many bytes of `stream` were read before it was
  // wrapped: offsets of SeekTo count from the stream's start.
  CSpooledStream(CByteStream& stream, std::uint64_t position)
      : m_stream(stream), m_start(position), m_position(position) {}

  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override;
  // Goes back to any byte read since the stream was wrapped, or to the
  // byte behind the last one read.
  bool SeekTo(std::uint64_t offset) override;
  // The same, but it goes on keeping what it reads past the spool, so that
  // it can go back once more: for a reader that reads ahead twice.
  bool GoBackTo(std::uint64_t offset);

 private:
  CByteStream& m_stream;
  CSpoolFile m_spool;
  std::uint64_t m_start;
  std::uint64_t m_position;
  bool m_keeping = true;
};
