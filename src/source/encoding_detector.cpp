#include "source/encoding_detector.h"

#include <cstring>

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

}  // namespace

// Most of a source is ASCII, which can be passed over eight bytes at a
// time outside a sequence.
std::size_t CEncodingDetector::SkipAscii(
    std::span<const std::uint8_t> bytes) const {
  std::size_t skipped = 0;
  if (m_decoder.InSequence()) return skipped;
  while (bytes.size() - skipped >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + skipped, sizeof word);
    if ((word & kHighBits) != 0) break;
    skipped += sizeof word;
  }
  return skipped;
}

void CEncodingDetector::Feed(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && !Decided()) {
    if (m_atStart) {
      MatchByteOrderMark(bytes[i]);
    } else {
      i += SkipAscii(bytes.subspan(i));
      if (i == bytes.size()) break;
    }
    Decode(bytes[i]);
    ++i;
  }
}

void CEncodingDetector::MatchByteOrderMark(std::uint8_t byte) {
  if (byte != kByteOrderMark[m_markMatched]) {
    m_atStart = false;
  } else if (++m_markMatched == sizeof kByteOrderMark) {
    m_byteOrderMark = true;
    m_atStart = false;
  }
}

void CEncodingDetector::Decode(std::uint8_t byte) {
  switch (m_decoder.Step(byte)) {
    case CUtf8Decoder::CStep::kInvalid:
      m_invalid = true;
      break;
    case CUtf8Decoder::CStep::kCharacter:
      if (m_decoder.WasMultiByte()) m_multiByte = true;
      break;
    case CUtf8Decoder::CStep::kPending:
      break;
  }
}

CSourceEncoding CEncodingDetector::Verdict() const {
  if (m_byteOrderMark) return CSourceEncoding::kUtf8;
  if (m_invalid || m_decoder.InSequence() || !m_multiByte)
    return CSourceEncoding::kPalmLatin;
  return CSourceEncoding::kUtf8;
}
