#include "source/encoding_detector.h"

#include <cstring>

// Sources are mostly ASCII with two-byte letters between; both are passed
// over without the decoder (ASCII a run at a time, CountLeadingAscii), which
// takes everything else.
void CEncodingDetector::Feed(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && m_atStart) {
    MatchByteOrderMark(bytes[i]);
    Decode(bytes[i++]);
  }
  // Once the verdict is 8-bit, a line is only looked at until it shows
  // whether it is UTF-8: the rest of a line with a byte of no character is
  // passed over, so that an 8-bit file is not decoded to its end.
  while (i < bytes.size() && !Decided() && !(m_invalid && m_lineInvalid)) {
    const std::uint8_t byte = bytes[i];
    // Within a sequence every byte goes to the decoder, as does a byte
    // that neither shortcut below takes.
    const bool betweenSequences = !m_decoder.InSequence();
    if (betweenSequences && byte < 0x80) {
      i += 1 + CountLeadingAscii(bytes.data() + i + 1, bytes.size() - i - 1);
    } else if (betweenSequences && byte >= 0xC2 && byte <= 0xDF && i + 1 < bytes.size() &&
               (bytes[i + 1] & 0xC0) == 0x80) {
      m_multiByte = true;
      if (!m_lineMultiByte) {
        m_lineMultiByte = true;
        m_lineSample.assign(reinterpret_cast<const char*>(bytes.data() + i), 2);
      }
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
  if (m_lineSample.size() < 4 && !m_lineMultiByte && byte >= 0x80)
    m_lineSample.push_back(static_cast<char>(byte));
  switch (m_decoder.Step(byte)) {
    case CUtf8Decoder::CStep::kInvalid:
      m_invalid = true;
      m_lineInvalid = true;
      if (!m_mixed.m_eightBitLine) m_mixed.m_eightBitLine = m_line;
      break;
    case CUtf8Decoder::CStep::kCharacter:
      if (m_decoder.WasMultiByte()) {
        m_multiByte = true;
        m_lineMultiByte = true;
      }
      break;
    case CUtf8Decoder::CStep::kPending:
      break;
  }
}

void CEncodingDetector::EndLine() {
  if (m_lineMultiByte && !m_lineInvalid && !m_mixed.m_utf8Line) {
    m_mixed.m_utf8Line = m_line;
    m_mixed.m_sample = m_lineSample;
  }
}

CSourceEncoding CEncodingDetector::Verdict() const {
  if (m_byteOrderMark) return CSourceEncoding::kUtf8;
  // A source that ends inside a sequence, say after a lone 0xC3, counts as 8-bit.
  if (m_invalid || m_decoder.InSequence() || !m_multiByte) return CSourceEncoding::kPalmLatin;
  return CSourceEncoding::kUtf8;
}
