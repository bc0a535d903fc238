// Splits a source into lines, with the text-mode rules of the platform the
// format comes from applied the same way everywhere:
//   - a byte 0x1A ends the file; nothing after it is read;
//   - a CR before the LF is a trailing control byte and goes with the
//     others; a CR inside a line stays;
//   - a UTF-8 byte order mark at the very start is skipped, since editors
//     write one and it would spoil the first directive.
// The source's encoding (source/encoding_detector.h) is judged on all its
// significant lines (source/line_sorter.h), since one byte near the end can
// decide how a line near the start is to be read. But an ASCII line reads
// the same either way, so the verdict is only needed once a significant
// line holds a byte of 0x80 or above: until then the reader reads on, and
// an ASCII source is read once. At that line the rest of the source is
// judged: a file is read ahead and the reader goes back to where it was; a
// stream that cannot go back (a pipe) keeps its significant lines until
// the verdict and hands them out next, and a blank or comment line it kept
// is handed out without its text, which nothing converts.
// A line is read whole however long it is, but only its first bytes are
// stored: the rest is scanned to the line's end so that its facts (its
// length without trailing control bytes, a NUL in it, whether it is blank
// or a comment) hold for the whole line. Nothing is allocated per line.
// Only a line holding a NUL is cut short once its storage is full: such a
// line is refused whatever else it holds, and a source without line ends,
// such as /dev/zero, would otherwise be read for ever. The rest of it is
// skipped before the next line is read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"
#include "source/encoding_detector.h"
#include "source/line_sorter.h"
#include "source/text_rules.h"

struct CLineFacts {
  // The first bytes of the line, at most as many as the storage given to
  // ReadLine holds: in that storage, in the reader's own buffer (good until
  // the next line is read) or in the mapped source (good until the stream
  // is closed, see LinesStayPut).
  std::span<const char> m_text;
  // Length of the whole line once its LF and trailing control bytes are
  // cut (of the part read, for a line cut short at a NUL).
  std::size_t m_length = 0;
  bool m_hasNul = false;
  bool m_blankOrComment = true;
};

class CLineReader {
 public:
  explicit CLineReader(CByteStream& stream);

  // Reads the next line; `storage` takes its first bytes where they cannot
  // be handed out in place. Returns false at the end of the source, and
  // again on every later call.
  bool ReadLine(std::span<char> storage, CLineFacts& facts) {
    // Most lines lie whole in the buffer, and are handed out from there
    // without leaving the caller.
    if (!m_holdBack && m_begin < m_end) {
      const char* start = reinterpret_cast<const char*>(m_data) + m_begin;
      if (const void* lineFeed = std::memchr(start, '\n', m_end - m_begin)) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
        TakeWholeLine({start, length}, storage.size(), facts);
        m_begin += length + 1;
        return true;
      }
    }
    return ReadLineSlowly(storage, facts);
  }

  // Known once the first line has been asked for.
  bool StartedWithByteOrderMark() const { return m_byteOrderMark; }
  // True when the stream's bytes lie mapped in memory, so that a line
  // handed out where it lies there stays good until the stream is closed.
  // Known once the first line has been asked for.
  bool LinesStayPut() const { return m_mapped; }
  // The bytes from the next line to the end of the source, when they lie
  // mapped and each line among them would be handed out as it lies there:
  // no NUL in the source, nothing kept or skipped, no verdict pending on
  // a byte of 0x80 or above, and no UTF-8 to convert. Empty otherwise.
  // A reader of many lines may take whole lines from its start itself and
  // pass over them with SkipPlain.
  std::span<const char> PlainRun() const {
    if (!m_plain) return {};
    return {reinterpret_cast<const char*>(m_data) + m_begin, m_end - m_begin};
  }
  // Hands out the next line of PlainRun() as `line` when it is a plain one:
  // ended by a line feed, its first byte visible and no ';', no control
  // byte at its end once a CR before the line feed is cut, at most
  // `longest` bytes. Such a line is significant and needs nothing but to
  // be handed out, as nearly every line of a large source does. Returns
  // false, taking nothing, for any other line, and when there is no run.
  bool TakePlainLine(std::string_view& line, std::size_t longest) {
    if (!m_plain) return false;
    const char* start = reinterpret_cast<const char*>(m_data) + m_begin;
    std::size_t length = FindByte({start, m_end - m_begin}, '\n');
    if (length == m_end - m_begin) return false;
    const std::size_t taken = length + 1;
    if (length != 0 && start[length - 1] == '\r') --length;
    if (length == 0 || length > longest || !IsVisible(start[0]) || start[0] == ';' ||
        IsControlByte(start[length - 1]))
      return false;
    line = {start, length};
    m_begin += taken;
    return true;
  }
  // Passes over the first `bytes` of PlainRun(), which end in a line feed.
  void SkipPlain(std::size_t bytes) { m_begin += bytes; }
  // Where the next line starts in the mapped bytes (see LinesStayPut): just
  // behind the line handed out last, its line feed included; none for a
  // stream that is not mapped, whose bytes are read piece by piece.
  std::optional<std::size_t> MappedOffset() const {
    if (!m_mapped) return std::nullopt;
    return m_begin;
  }
  // The source's encoding, as far as the lines handed out so far need it:
  // the verdict on the whole source once a significant line has held a
  // byte of 0x80 or above, and at the end of the source. Before that it is kPalmLatin,
  // which reads the ASCII lines handed out so far as the verdict would.
  CSourceEncoding Encoding() const { return m_encoding; }

 private:
  void Start();
  void JudgeFrom(CEncodingDetector& detector);
  void ReadAheadAndReturn(CLineSorter& sorter);
  void KeepUntilDecided(CEncodingDetector& detector);
  bool ServeKept(std::span<char> storage, CLineFacts& facts);
  std::size_t ReadStream(std::uint8_t* into, std::size_t capacity);
  bool Fill();
  void SkipByteOrderMark();
  void SkipRestOfLine();
  bool ReadLongLine(std::span<char> storage, CLineFacts& facts, CEncodingDetector* detector);
  void LookAtWholeLine(std::span<const char> line, bool lineFeed, std::span<char> storage,
                       CLineFacts& facts);
  bool TakeLastLine(std::span<char> storage, CLineFacts& facts);
  bool ReadLineSlowly(std::span<char> storage, CLineFacts& facts);
  static bool NeedsVerdict(const CLineFacts& facts) {
    return !facts.m_blankOrComment && !facts.m_hasNul;
  }
  void UpdateHoldBack() {
    m_holdBack =
        !m_started || m_skipRestOfLine || m_kept.m_next < m_kept.m_lines.size() || m_mayHoldHigh;
    m_plain = m_mapped && !m_holdBack && !m_mayHoldNul && m_encoding != CSourceEncoding::kUtf8;
  }

  // The facts of a line that lies whole in the buffer at `line`, LF
  // excluded.
  void TakeWholeLine(std::span<const char> line, std::size_t capacity, CLineFacts& facts) const {
    facts.m_hasNul = m_mayHoldNul && std::memchr(line.data(), '\0', line.size()) != nullptr;
    const std::string_view text(line.data(), line.size());
    facts.m_blankOrComment = IsBlankOrComment(text);
    facts.m_length = CutTrailingControl(text).size();
    facts.m_text = line.first(std::min(facts.m_length, capacity));
  }

  CByteStream& m_stream;
  // Where the lines are read from: the mapped stream, or m_buffer, into
  // which the stream is read piece by piece.
  const std::uint8_t* m_data = nullptr;
  std::vector<std::uint8_t> m_buffer;
  bool m_mapped = false;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  // Bytes of the source read from the stream so far.
  std::uint64_t m_streamPosition = 0;
  // Lines of a stream that cannot go back, kept for the verdict and to be
  // handed out before the buffer.
  CKeptLines m_kept;
  bool m_sourceEnded = false;  // the stream is exhausted or hit 0x1A
  bool m_started = false;
  bool m_byteOrderMark = false;
  // True while every significant line read so far is ASCII, so no verdict
  // was needed.
  bool m_verdictPending = true;
  // True while the verdict is pending and the buffer may hold a byte of
  // 0x80 or above, so that each line must be looked at.
  bool m_mayHoldHigh = false;
  // Lines go the slow way: the reader has not started, kept lines are
  // handed out, lines are looked at, or the rest of a line is skipped.
  bool m_holdBack = true;
  // The lines from here on lie mapped and read as they lie: see PlainRun.
  bool m_plain = false;
  CSourceEncoding m_encoding = CSourceEncoding::kPalmLatin;
  bool m_skipRestOfLine = false;  // the last line was cut short at a NUL
  // False while no byte read into the buffer since it was last empty is a
  // NUL, so that a line needs no search for one.
  bool m_mayHoldNul = false;
};
