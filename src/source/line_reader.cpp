#include "source/line_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/platform_error.h"
#include "platform/utf8_decoder.h"
#include "source/byte_survey.h"
#include "source/text_rules.h"

namespace {

constexpr std::size_t kChunkSize = std::size_t{64} * 1024;
constexpr std::uint8_t kEndOfFile = 0x1A;

// The next bytes of `source` into `into`, cut at a 0x1A, which ends the
// text; `ended` tells whether one was met.
std::size_t ReadUpToEndOfFile(CByteStream& source, std::vector<std::uint8_t>& into, bool& ended) {
  const std::size_t got = source.Read(into.data(), into.size());
  const void* stop = std::memchr(into.data(), kEndOfFile, got);
  ended = stop != nullptr;
  return ended ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - into.data())
               : got;
}

}  // namespace

CLineReader::CLineReader(CByteStream& stream) : m_stream(stream) {}

// Up to `capacity` further bytes of the stream; 0 at the source's end,
// which a byte 0x1A marks as well as the stream's end. `ordinary` takes how
// many of them at the front are none of the bytes the reader looks for
// (source/byte_survey.h).
std::size_t CLineReader::ReadStream(std::uint8_t* into, std::size_t capacity,
                                    std::size_t& ordinary) {
  ordinary = 0;
  if (m_sourceEnded) return 0;
  std::size_t got = m_source->Read(into, capacity);
  ordinary = CountLeadingOrdinaryAscii(into, got);
  if (const void* stop = std::memchr(into + ordinary, kEndOfFile, got - ordinary)) {
    got = static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - into);
    m_sourceEnded = true;
  }
  if (got == 0) m_sourceEnded = true;
  m_streamPosition += got;
  return got;
}

// Appends further bytes of the source behind those already buffered, up to
// the end of the buffer. Returns false when nothing more can come.
bool CLineReader::Fill() {
  // A mapped stream lies in memory as a whole from the start.
  if (m_mapped) return false;
  if (m_begin == m_end) {
    m_begin = m_end = 0;
    m_highAt = kNoHigh;
    if (m_mayHoldNul) {
      m_mayHoldNul = false;
      UpdateHoldBack();
    }
  }
  if (m_end == m_buffer.size()) return true;
  std::size_t ordinary = 0;
  const std::size_t got = ReadStream(m_buffer.data() + m_end, m_buffer.size() - m_end, ordinary);
  // Most reads hold nothing but ordinary bytes, which want no search.
  const std::uint8_t* const fresh = m_buffer.data() + m_end;
  ordinary = std::min(ordinary, got);
  if (!m_mayHoldNul && std::memchr(fresh + ordinary, '\0', got - ordinary) != nullptr) {
    m_mayHoldNul = true;
    UpdateHoldBack();
  }
  if (m_highAt == kNoHigh && TracksHighBytes()) {
    if (const std::size_t ascii = ordinary + CountLeadingAscii(fresh + ordinary, got - ordinary);
        ascii < got)
      m_highAt = m_end + ascii;
  }
  m_end += got;
  return got > 0;
}

void CLineReader::Start() {
  if (m_started) return;
  m_started = true;
  if (const auto mapped = m_stream.Mapped()) {
    m_mapped = true;
    m_sourceEnded = true;
    m_data = mapped->data();
    m_end = mapped->size();
    // The mark first, so that the survey passes over what follows it. None
    // of its bytes is 0x1A, which would have ended the source before it.
    if (m_end >= sizeof kByteOrderMark &&
        std::memcmp(m_data, kByteOrderMark, sizeof kByteOrderMark) == 0) {
      m_begin = sizeof kByteOrderMark;
      m_byteOrderMark = true;
    }
    // Up to `ordinary` the source holds none of the three bytes looked for.
    const std::size_t ordinary =
        m_begin + CountLeadingOrdinaryAscii(m_data + m_begin, m_end - m_begin);
    if (const void* stop = std::memchr(m_data + ordinary, kEndOfFile, m_end - ordinary))
      m_end = static_cast<std::size_t>(static_cast<const std::uint8_t*>(stop) - m_data);
    m_streamPosition = m_end;
    const std::size_t looked = std::min(ordinary, m_end);
    m_mayHoldNul = std::memchr(m_data + looked, '\0', m_end - looked) != nullptr;
    if (const std::size_t high = looked + CountLeadingAsciiOfMany(m_data + looked, m_end - looked);
        high < m_end)
      m_highAt = high;
  } else {
    m_buffer.resize(kChunkSize);
    m_data = m_buffer.data();
    SkipByteOrderMark();
    // The first high byte found may be the mark's.
    if (m_highAt < m_begin) FindNextHigh();
  }
  if (m_byteOrderMark) {
    // The mark settles the verdict whatever follows.
    m_verdictPending = false;
    m_encoding = CSourceEncoding::kUtf8;
  }
  UpdateHoldBack();
}

void CLineReader::FindNextHigh() {
  m_highAt = kNoHigh;
  if (!TracksHighBytes()) return;
  if (const std::size_t ascii = CountLeadingAsciiOfMany(m_data + m_begin, m_end - m_begin);
      m_begin + ascii < m_end)
    m_highAt = m_begin + ascii;
}

// The line just handed out is the first significant one to hold a byte of
// 0x80 or above; `detector` has had its bytes, and every significant line
// before it was ASCII. So the verdict is the one on the significant lines
// from here to the end.
void CLineReader::JudgeFrom(CEncodingDetector& detector) {
  m_verdictPending = false;
  bool restIsUtf8 = false;
  if (!detector.Decided()) {
    // Seeking to where the stream stands tells a file from a pipe without
    // losing a byte of either; a pipe is read ahead through a spool.
    if (!m_sourceEnded && !m_stream.SeekTo(m_streamPosition)) {
      m_spool = std::make_unique<CSpooledStream>(m_stream, m_streamPosition);
      m_source = m_spool.get();
    }
    restIsUtf8 = detector.AwaitsOnlyUtf8() && RestIsUtf8();
    if (restIsUtf8) {
      detector.TakeRestAsUtf8();
    } else {
      // The line just handed out is line 0 of the detector's.
      CVerdictFeeder feeder(detector, 1);
      feeder.Take({m_data + m_begin, m_end - m_begin});
      if (!feeder.Done() && !m_sourceEnded) ReadAheadAndReturn(feeder);
      if (!feeder.Done() && m_sourceEnded) feeder.EndOfSource();
    }
  }
  m_encoding = detector.Verdict();
  const CMixedLines& mixed = detector.Mixed();
  if (m_encoding == CSourceEncoding::kPalmLatin && mixed.m_utf8Line && mixed.m_eightBitLine)
    m_mixedLines = mixed;
  // The look at the rest found the next high byte on its way.
  if (!restIsUtf8) FindNextHigh();
  UpdateHoldBack();
}

// True when every byte from the next line to the end of the source, or to
// its first NUL, where the verdict ends as it does for the lines, is part
// of a whole character; what a stream is read ahead for that, it goes back
// over. Stops at the first byte of no character: the lines are then
// followed from the next one, and a pipe is read ahead once more.
bool CLineReader::RestIsUtf8() {
  // What the reader holds is ASCII up to its next high byte, which it
  // tracks from here on, should the source be UTF-8.
  const std::size_t ascii = CountLeadingAsciiOfMany(m_data + m_begin, m_end - m_begin);
  m_highAt = m_begin + ascii < m_end ? m_begin + ascii : kNoHigh;
  CUtf8Check check;
  bool nulSeen = false;
  // A mapped source is known to hold no NUL, mostly.
  const bool mayHoldNul = m_mayHoldNul || !m_mapped;
  // Takes `piece`, or the part of it before a NUL, less its first
  // `passed` bytes, which are ASCII.
  const auto take = [&check, &nulSeen, mayHoldNul](std::span<const std::uint8_t> piece,
                                                   std::size_t passed) {
    if (const void* nul = mayHoldNul ? std::memchr(piece.data(), '\0', piece.size()) : nullptr) {
      nulSeen = true;
      piece = piece.first(
          static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - piece.data()));
    }
    return check.Take(piece.subspan(std::min(passed, piece.size())));
  };
  if (!take({m_data + m_begin, m_end - m_begin}, ascii)) return false;
  if (m_sourceEnded || nulSeen) return check.Whole();
  std::vector<std::uint8_t> ahead(kChunkSize);
  for (;;) {
    bool ended = false;
    const std::size_t got = ReadUpToEndOfFile(*m_source, ahead, ended);
    if (!take({ahead.data(), got}, 0) || nulSeen || got == 0 || ended) break;
  }
  const bool whole = check.Whole();
  const bool back =
      whole || !m_spool ? m_source->SeekTo(m_streamPosition) : m_spool->GoBackTo(m_streamPosition);
  if (!back) throw CPlatformError("Couldn't read the source file a second time");
  return whole;
}

// Reads the rest of the source for the verdict, into a buffer of its own,
// and goes back to where the lines stand.
void CLineReader::ReadAheadAndReturn(CVerdictFeeder& feeder) {
  std::vector<std::uint8_t> ahead(kChunkSize);
  for (;;) {
    bool ended = false;
    const std::size_t got = ReadUpToEndOfFile(*m_source, ahead, ended);
    feeder.Take({ahead.data(), got});
    if (got == 0 || ended) {
      feeder.EndOfSource();
      break;
    }
    if (feeder.Done()) break;
  }
  // A stream that went back once goes back again; a failure of the file
  // system in between is raised by the stream itself.
  if (!m_source->SeekTo(m_streamPosition))
    throw CPlatformError("Couldn't read the source file a second time");
}

void CLineReader::SkipByteOrderMark() {
  while (m_end - m_begin < sizeof kByteOrderMark && Fill()) {
  }
  const std::size_t have = m_end - m_begin;
  if (have >= sizeof kByteOrderMark &&
      std::memcmp(m_data + m_begin, kByteOrderMark, sizeof kByteOrderMark) == 0) {
    m_begin += sizeof kByteOrderMark;
    m_byteOrderMark = true;
  }
}

void CLineReader::SkipRestOfLine() {
  m_skipRestOfLine = false;
  UpdateHoldBack();
  while (m_begin < m_end || Fill()) {
    const char* start = reinterpret_cast<const char*>(m_data) + m_begin;
    const void* lineFeed = std::memchr(start, '\n', m_end - m_begin);
    if (lineFeed != nullptr) {
      m_begin += static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) + 1;
      break;
    }
    m_begin = m_end;
  }
  if (m_highAt < m_begin) FindNextHigh();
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
    const char* start = reinterpret_cast<const char*>(m_data) + m_begin;
    const std::size_t available = m_end - m_begin;
    if (const void* lineFeed = std::memchr(start + searched, '\n', available - searched)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
      TakeWholeLine({start, length}, storage.size(), facts);
      m_begin += length + 1;
      LookAtWholeLine({start, length}, true, facts);
      return true;
    }
    searched = available;
    if (m_mapped) return TakeLastLine(storage, facts);
    if (m_end == m_buffer.size() && m_begin == 0) break;  // longer than the buffer
    if (m_begin > 0) {
      std::memmove(m_buffer.data(), m_buffer.data() + m_begin, available);
      if (m_highAt != kNoHigh) m_highAt -= m_begin;
      m_begin = 0;
      m_end = available;
    }
    if (!Fill()) return TakeLastLine(storage, facts);
  }
  if (m_verdictPending) {
    CEncodingDetector detector;
    detector.PassAscii(1);
    detector.StartLine(0);
    const bool high = ReadLongLine(storage, facts, &detector);
    detector.EndLine();
    if (high && NeedsVerdict(facts)) {
      JudgeFrom(detector);
      return true;
    }
  } else {
    ReadLongLine(storage, facts, nullptr);
  }
  if (m_highAt < m_begin) FindNextHigh();
  return true;
}

// The last line, without a line feed: from m_begin to the end.
bool CLineReader::TakeLastLine(std::span<char> storage, CLineFacts& facts) {
  const char* line = reinterpret_cast<const char*>(m_data) + m_begin;
  const std::size_t length = m_end - m_begin;
  TakeWholeLine({line, length}, storage.size(), facts);
  m_begin = m_end;
  LookAtWholeLine({line, length}, false, facts);
  return true;
}

// Judges the source if `line`, just handed out whole from the buffer, is
// the first significant one that needs the verdict.
void CLineReader::LookAtWholeLine(std::span<const char> line, bool lineFeed,
                                  const CLineFacts& facts) {
  const auto lineStart =
      static_cast<std::size_t>(line.data() - reinterpret_cast<const char*>(m_data));
  if (m_highAt >= lineStart + line.size()) return;
  if (!m_verdictPending || !NeedsVerdict(facts)) {
    FindNextHigh();
    return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
  CEncodingDetector detector;
  detector.PassAscii(1);  // the reader has looked for the byte order mark
  detector.StartLine(0);
  detector.Feed({bytes, line.size()});
  if (lineFeed) {
    constexpr std::uint8_t kLineFeed[] = {'\n'};
    detector.Feed(kLineFeed);
  }
  detector.EndLine();
  JudgeFrom(detector);
}

// A line longer than the buffer, read piece by piece into `storage`.
// While the verdict is pending, `detector` is given the line's bytes, and
// the result tells whether one of them is 0x80 or above.
bool CLineReader::ReadLongLine(std::span<char> storage, CLineFacts& facts,
                               CEncodingDetector* detector) {
  facts = CLineFacts{};
  bool high = false;
  std::size_t total = 0;  // bytes of the line seen so far, LF excluded
  std::size_t stored = 0;
  std::size_t contentEnd = 0;  // just behind the last byte that is no control
  CLineKind kind = CLineKind::kBlank;
  for (;;) {
    if (m_begin == m_end && !Fill()) break;
    const char* start = reinterpret_cast<const char*>(m_data) + m_begin;
    const std::size_t available = m_end - m_begin;
    const void* lineFeed = std::memchr(start, '\n', available);
    const std::size_t segment =
        lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) : available;

    const std::size_t room = storage.size() - stored;
    const std::size_t copied = std::min(room, segment);
    std::memcpy(storage.data() + stored, start, copied);
    stored += copied;

    if (std::memchr(start, '\0', segment) != nullptr) facts.m_hasNul = true;
    kind = KindAfter(kind, {start, segment});
    for (std::size_t i = segment; i > 0; --i) {
      if (!IsControlByte(start[i - 1])) {
        contentEnd = total + i;
        break;
      }
    }
    if (detector != nullptr) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(start);
      if (CountLeadingAscii(bytes, segment) < segment) high = true;
      detector->Feed({bytes, lineFeed != nullptr ? segment + 1 : segment});
    }
    total += segment;
    m_begin += segment;
    if (lineFeed != nullptr) {
      ++m_begin;
      break;
    }
    if (facts.m_hasNul && stored == storage.size()) {
      m_skipRestOfLine = true;
      UpdateHoldBack();
      break;
    }
  }
  facts.m_blankOrComment = kind != CLineKind::kSignificant;
  facts.m_length = contentEnd;
  facts.m_text = storage.first(std::min(contentEnd, stored));
  return high;
}
