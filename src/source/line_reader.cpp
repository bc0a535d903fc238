#include "source/line_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/platform_error.h"
#include "source/text_rules.h"
#include "source/utf8_decoder.h"

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

}  // namespace

CLineReader::CLineReader(CByteStream& stream)
    : m_stream(stream), m_buffer(kChunkSize) {}

// Up to `capacity` further bytes of the stream; 0 at the source's end,
// which a byte 0x1A marks as well as the stream's end.
std::size_t CLineReader::ReadStream(std::uint8_t* into, std::size_t capacity) {
  if (m_sourceEnded) return 0;
  std::size_t got = m_stream.Read(into, capacity);
  if (const void* stop = std::memchr(into, kEndOfFile, got)) {
    got = static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - into);
    m_sourceEnded = true;
  }
  if (got == 0) m_sourceEnded = true;
  m_streamPosition += got;
  return got;
}

// Up to `capacity` further bytes of the source, the kept ones first.
std::size_t CLineReader::Pull(std::uint8_t* into, std::size_t capacity) {
  if (m_keptPosition == m_kept.size()) return ReadStream(into, capacity);
  const std::size_t count = std::min(capacity, m_kept.size() - m_keptPosition);
  std::memcpy(into, m_kept.data() + m_keptPosition, count);
  m_keptPosition += count;
  if (m_keptPosition == m_kept.size()) {
    m_kept = {};
    m_keptPosition = 0;
  }
  return count;
}

// Appends further bytes of the source behind those already buffered, up to
// the end of the buffer. Returns false when nothing more can come.
bool CLineReader::Fill() {
  if (m_begin == m_end) {
    m_begin = m_end = 0;
    m_mayHoldNul = false;
  }
  if (m_end == m_buffer.size()) return true;
  const std::size_t got = Pull(m_buffer.data() + m_end, m_buffer.size() - m_end);
  const std::span<const std::uint8_t> fresh(m_buffer.data() + m_end, got);
  m_end += got;
  if (!m_mayHoldNul && std::memchr(fresh.data(), '\0', got) != nullptr)
    m_mayHoldNul = true;
  if (m_verdictPending && CountLeadingAscii(fresh.data(), got) < got)
    JudgeFrom(fresh);
  return got > 0;
}

void CLineReader::Start() {
  if (m_started) return;
  m_started = true;
  SkipByteOrderMark();
}

// The first byte of 0x80 or above is among `fresh`, the bytes just read;
// all before them were ASCII, so the verdict is the one on the bytes from
// here to the end.
void CLineReader::JudgeFrom(std::span<const std::uint8_t> fresh) {
  m_verdictPending = false;
  CEncodingDetector detector;
  detector.PassAscii(m_streamPosition - fresh.size());
  detector.Feed(fresh);
  if (!detector.Decided() && !m_sourceEnded) {
    // Seeking to where the stream stands tells a file from a pipe without
    // losing a byte of either.
    if (m_stream.SeekTo(m_streamPosition)) {
      ReadAheadAndReturn(detector);
    } else {
      KeepUntilDecided(detector);
    }
  }
  m_encoding = detector.Verdict();
}

// Reads the rest of the file for the verdict, into a buffer of its own, and
// goes back to where the lines stand.
void CLineReader::ReadAheadAndReturn(CEncodingDetector& detector) {
  std::vector<std::uint8_t> ahead(kChunkSize);
  for (;;) {
    std::size_t got = m_stream.Read(ahead.data(), ahead.size());
    const void* stop = std::memchr(ahead.data(), kEndOfFile, got);
    if (stop != nullptr)
      got = static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) -
                                     ahead.data());
    detector.Feed({ahead.data(), got});
    if (got == 0 || stop != nullptr || detector.Decided()) break;
  }
  // A stream that went back once goes back again; a failure of the file
  // system in between is raised by the stream itself.
  if (!m_stream.SeekTo(m_streamPosition))
    throw CPlatformError("Couldn't read the source file a second time");
}

// A stream that cannot go back is kept in memory until the verdict is
// certain. A NUL byte ends the keeping: the line that holds it is refused
// before anything is converted, so the lines that matter all lie before
// it, and an endless stream of NULs (a device, say) must not be kept whole.
void CLineReader::KeepUntilDecided(CEncodingDetector& detector) {
  bool nul = std::memchr(m_buffer.data() + m_begin, '\0', m_end - m_begin) !=
             nullptr;
  while (!detector.Decided() && !nul) {
    const std::size_t kept = m_kept.size();
    m_kept.resize(kept + kChunkSize);
    const std::size_t got = ReadStream(m_kept.data() + kept, kChunkSize);
    m_kept.resize(kept + got);
    if (got == 0) break;
    const std::span<const std::uint8_t> fresh(m_kept.data() + kept, got);
    detector.Feed(fresh);
    nul = std::memchr(fresh.data(), '\0', fresh.size()) != nullptr;
  }
}

void CLineReader::SkipByteOrderMark() {
  while (m_end - m_begin < sizeof kByteOrderMark && Fill()) {
  }
  const std::size_t have = m_end - m_begin;
  if (have >= sizeof kByteOrderMark &&
      std::memcmp(m_buffer.data() + m_begin, kByteOrderMark,
                  sizeof kByteOrderMark) == 0) {
    m_begin += sizeof kByteOrderMark;
    m_byteOrderMark = true;
  }
}

void CLineReader::SkipRestOfLine() {
  m_skipRestOfLine = false;
  while (m_begin < m_end || Fill()) {
    const char* start = reinterpret_cast<const char*>(m_buffer.data()) + m_begin;
    const void* lineFeed = std::memchr(start, '\n', m_end - m_begin);
    if (lineFeed != nullptr) {
      m_begin += static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) + 1;
      return;
    }
    m_begin = m_end;
  }
}

bool CLineReader::ReadLineSlowly(std::span<char> storage, CLineFacts& facts) {
  Start();
  if (m_skipRestOfLine) SkipRestOfLine();
  if (m_begin == m_end && !Fill()) return false;

  // Nearly every line lies whole in the buffer, once a line that a read
  // broke off has been moved to the front and the rest read behind it:
  // such a line is handed out where it lies.
  //
  // The bytes of the line known to hold no line feed, so that a stream
  // that gives a byte at a time does not have the line searched again at
  // every byte.
  std::size_t searched = 0;
  for (;;) {
    char* start = reinterpret_cast<char*>(m_buffer.data()) + m_begin;
    const std::size_t available = m_end - m_begin;
    if (const void* lineFeed =
            std::memchr(start + searched, '\n', available - searched)) {
      const auto length =
          static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
      TakeWholeLine({start, length}, storage.size(), facts);
      m_begin += length + 1;
      return true;
    }
    searched = available;
    if (m_end == m_buffer.size() && m_begin == 0) break;  // longer than the buffer
    if (m_begin > 0) {
      std::memmove(m_buffer.data(), m_buffer.data() + m_begin, available);
      m_begin = 0;
      m_end = available;
    }
    if (!Fill()) {
      // The last line, without a line feed.
      TakeWholeLine({reinterpret_cast<char*>(m_buffer.data()), m_end},
                    storage.size(), facts);
      m_begin = m_end;
      return true;
    }
  }
  ReadLongLine(storage, facts);
  return true;
}

// A line longer than the buffer, read piece by piece into `storage`.
void CLineReader::ReadLongLine(std::span<char> storage, CLineFacts& facts) {
  facts = CLineFacts{};
  std::size_t total = 0;       // bytes of the line seen so far, LF excluded
  std::size_t stored = 0;
  std::size_t contentEnd = 0;  // just behind the last byte that is no control
  bool seenVisible = false;
  for (;;) {
    if (m_begin == m_end && !Fill()) break;
    const char* start = reinterpret_cast<const char*>(m_buffer.data()) + m_begin;
    const std::size_t available = m_end - m_begin;
    const void* lineFeed = std::memchr(start, '\n', available);
    const std::size_t segment =
        lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) -
                                            start)
                 : available;

    const std::size_t room = storage.size() - stored;
    const std::size_t copied = std::min(room, segment);
    std::memcpy(storage.data() + stored, start, copied);
    stored += copied;

    if (std::memchr(start, '\0', segment) != nullptr) facts.m_hasNul = true;
    if (!seenVisible) {
      const char* first = std::find_if(start, start + segment, IsVisible);
      if (first != start + segment) {
        seenVisible = true;
        facts.m_blankOrComment = *first == ';';
      }
    }
    for (std::size_t i = segment; i > 0; --i) {
      if (!IsControlByte(start[i - 1])) {
        contentEnd = total + i;
        break;
      }
    }
    total += segment;
    m_begin += segment;
    if (lineFeed != nullptr) {
      ++m_begin;
      break;
    }
    if (facts.m_hasNul && stored == storage.size()) {
      m_skipRestOfLine = true;
      break;
    }
  }
  facts.m_length = contentEnd;
  facts.m_text = storage.first(std::min(contentEnd, stored));
}
