#include "source/line_reader.h"

#include <algorithm>
#include <cstring>

#include "source/text_rules.h"

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

}  // namespace

CLineReader::CLineReader(CByteStream& stream)
    : m_stream(stream), m_buffer(kChunkSize) {}

// Appends what the stream gives behind the bytes already buffered, up to
// the end of the buffer. Returns false when nothing more can come.
bool CLineReader::Fill() {
  if (m_streamDone) return false;
  if (m_begin == m_end) m_begin = m_end = 0;
  if (m_end == m_buffer.size()) return true;
  const std::size_t got =
      m_stream.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
  if (got == 0) {
    m_streamDone = true;
    return false;
  }
  const auto* fresh = m_buffer.data() + m_end;
  if (const void* stop = std::memchr(fresh, kEndOfFile, got)) {
    const auto kept = static_cast<std::size_t>(
        static_cast<const std::uint8_t*>(stop) - fresh);
    m_end += kept;
    m_streamDone = true;
    return kept > 0;
  }
  m_end += got;
  return true;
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

bool CLineReader::ReadLine(std::span<char> storage, CLineFacts& facts) {
  if (!m_started) {
    m_started = true;
    SkipByteOrderMark();
  }
  if (m_skipRestOfLine) SkipRestOfLine();
  if (m_begin == m_end && !Fill()) return false;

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
  facts.m_stored = std::min(contentEnd, stored);
  return true;
}
