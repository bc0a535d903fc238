// Splits a source into lines, with the text-mode rules of the platform the
// format comes from applied the same way everywhere:
//   - a byte 0x1A ends the file; nothing after it is read;
//   - a CR before the LF is a trailing control byte and goes with the
//     others; a CR inside a line stays;
//   - a UTF-8 byte order mark at the very start is skipped, since editors
//     write one and it would spoil the first directive.
// Before the first line is handed out the reader judges the whole source's
// encoding (source/encoding_detector.h), since one byte near the end can
// decide how the first line is to be read. A file is scanned and then read
// again from its start; a stream that cannot go back (a pipe) keeps the
// bytes read for the verdict and hands them out first. Only such a stream
// costs memory: up to the byte that settles the verdict, which for a valid
// UTF-8 or an ASCII source is its end.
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
#include "source/encoding_detector.h"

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

  // Both known once the first line has been asked for.
  bool StartedWithByteOrderMark() const { return m_byteOrderMark; }
  CSourceEncoding Encoding() const { return m_encoding; }

 private:
  void Start();
  void DetectEncoding();
  void ScanAndRewind();
  void KeepUntilDecided(CEncodingDetector& detector);
  std::size_t ReadStream(std::uint8_t* into, std::size_t capacity);
  std::size_t Pull(std::uint8_t* into, std::size_t capacity);
  bool Fill();
  void SkipByteOrderMark();
  void SkipRestOfLine();

  CByteStream& m_stream;
  std::vector<std::uint8_t> m_buffer;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  // Bytes read from a stream that cannot go back, to be handed out again.
  std::vector<std::uint8_t> m_kept;
  std::size_t m_keptPosition = 0;
  bool m_sourceEnded = false;  // the stream is exhausted or hit 0x1A
  bool m_started = false;
  bool m_byteOrderMark = false;
  CSourceEncoding m_encoding = CSourceEncoding::kPalmLatin;
  bool m_skipRestOfLine = false;  // the last line was cut short at a NUL
};
