/*
 * Runs source bytes through a byte order mark matcher and a UTF-8 decoder, then turns their
 * findings into one verdict. Chunks must come in order, since both keep state between calls. A
 * whole mark or an invalid sequence ends the scan early.
 */
#include "source/encoding_detector.h"

#include <cstring>

// Sources are mostly ASCII with two-byte letters between; both are passed
// over without the decoder (ASCII a run at a time, CountLeadingAscii), which
// takes everything else.
void CEncodingDetector::Feed(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && m_atStart) {
    MatchByteOrderMark(bytes[i]);
    // Decoded as well, since 0xEF may begin a character other than the mark.
    Decode(bytes[i++]);
  }
  while (i < bytes.size() && !Decided()) {
    const std::uint8_t byte = bytes[i];
    if (m_decoder.InSequence()) {
      Decode(byte);
      ++i;
    } else if (byte < 0x80) {
      i += 1 + CountLeadingAscii(bytes.data() + i + 1, bytes.size() - i - 1);
    } else if (byte >= 0xC2 && byte <= 0xDF && i + 1 < bytes.size() &&
               (bytes[i + 1] & 0xC0) == 0x80) {
      // 0xC3 0xA9 passes here; a pair split between two calls goes through the decoder, which
      // remembers its first byte.
      m_multiByte = true;
      i += 2;
    } else {
      Decode(byte);
      ++i;
    }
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
  // A source that ends inside a sequence, say after a lone 0xC3, counts as 8-bit.
  if (m_invalid || m_decoder.InSequence() || !m_multiByte) return CSourceEncoding::kPalmLatin;
  return CSourceEncoding::kUtf8;
}
