// Splits a source into lines, with the text-mode rules of the platform the
// format comes from applied the same way everywhere:
//   - a byte 0x1A ends the file; nothing after it is read;
//   - a CR before the LF is a trailing control byte and goes with the
//     others; a CR inside a line stays;
//   - a UTF-8 byte order mark at the very start is skipped, since editors
//     write one and it would spoil the first directive.
// A line is read whole however long it is, but only its first bytes are
// stored: the rest is scanned to the line's end so that its facts (its
// length without trailing control bytes, a NUL in it, whether it is blank
// or a comment) hold for the whole line. Nothing is allocated per line.
// Only a line holding a NUL is cut short once its storage is full: such a
// line is refused whatever else it holds, and a source without line ends,
// such as /dev/zero, would otherwise be read for ever. The rest of it is
// skipped before the next line is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_stream.h"

struct CLineFacts {
  // Length of the whole line once its LF and trailing control bytes are
  // cut (of the part read, for a line cut short at a NUL).
  std::size_t m_length = 0;
  // How many of those bytes are in the storage: min(m_length, capacity).
  std::size_t m_stored = 0;
  bool m_hasNul = false;
  bool m_blankOrComment = true;
};

class CLineReader {
 public:
  explicit CLineReader(CByteStream& stream);

  // Reads the next line, storing its first bytes in `storage`. Returns
  // false at the end of the source, and again on every later call.
  bool ReadLine(std::span<char> storage, CLineFacts& facts);

  bool StartedWithByteOrderMark() const { return m_byteOrderMark; }

 private:
  bool Fill();
  void SkipByteOrderMark();
  void SkipRestOfLine();

  CByteStream& m_stream;
  std::vector<std::uint8_t> m_buffer;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  bool m_streamDone = false;  // the stream is exhausted or hit 0x1A
  bool m_started = false;
  bool m_byteOrderMark = false;
  bool m_skipRestOfLine = false;  // the last line was cut short at a NUL
};
