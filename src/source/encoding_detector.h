// Tells, once per source, whether it was written in UTF-8 or in the 8-bit
// Palm Latin the handheld uses. A source is UTF-8 when it starts with the
// UTF-8 byte order mark, or when it is valid UTF-8 as a whole and holds at
// least one character of more than one byte. Any other source is 8-bit, so
// an ASCII or Windows-1252 source converts to the same bytes as it always
// did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/utf8_decoder.h"

enum class CSourceEncoding { kPalmLatin, kUtf8 };

// Of the significant lines of a source judged 8-bit, by number from the
// first line judged (0): the first that is not UTF-8, the first that is
// UTF-8 beyond ASCII, and that line's first character beyond ASCII, as its
// bytes. A file saved from two editors holds both; the author is told.
struct CMixedLines {
  std::optional<std::uint64_t> m_eightBitLine;
  std::optional<std::uint64_t> m_utf8Line;
  std::string m_sample;
};

// The UTF-8 byte order mark, as bytes and as text.
inline constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
inline constexpr std::string_view kByteOrderMarkText{"\xEF\xBB\xBF", 3};

class CEncodingDetector {
 public:
  // Takes the next bytes of the source, in order.
  void Feed(std::span<const std::uint8_t> bytes);
  // Takes `count` bytes the caller knows to be ASCII without looking at
  // them: they settle nothing, but they leave no room for a byte order
  // mark at the start.
  void PassAscii(std::size_t count) {
    if (count > 0) m_atStart = false;
  }

  // The significant line numbered `line` begins, or ends: what it holds
  // counts for Mixed(). Optional: without them a source is judged alike.
  void StartLine(std::uint64_t line) {
    m_line = line;
    m_lineMultiByte = false;
    m_lineInvalid = false;
    m_lineSample.clear();
  }
  void EndLine();

  // True once the bytes fed so far settle the verdict, whatever follows:
  // a byte order mark, or a byte that is not UTF-8 once a line of UTF-8 is
  // known too, or once kLinesLookedAtBehind more lines have been looked at
  // without one: until then the lines go on being told apart, for
  // Mixed(). UTF-8 pasted into an 8-bit file is found wherever it lies
  // before the first 8-bit line, and that many lines behind it, which
  // spares an 8-bit file a second reading to its end.
  bool Decided() const {
    return m_byteOrderMark || m_restIsUtf8 ||
           (m_invalid &&
            (m_mixed.m_utf8Line || m_line > *m_mixed.m_eightBitLine + kLinesLookedAtBehind));
  }
  static constexpr std::uint64_t kLinesLookedAtBehind = 2000;
  const CMixedLines& Mixed() const { return m_mixed; }

  // True when the verdict is UTF-8 should the rest of the source hold
  // nothing but whole characters: the lines fed so far hold a character
  // of more than one byte, none is 8-bit, and the last ended whole. Then
  // no line of the rest needs following: one look at all of its bytes,
  // comments and all, settles it (TakeRestAsUtf8), and only where that
  // look finds a byte of no character are the rest's lines told apart.
  bool AwaitsOnlyUtf8() const {
    return !m_byteOrderMark && !m_invalid && m_multiByte && !m_decoder.InSequence();
  }
  // Every byte of the rest of the source, its lines and whatever lies
  // between them, was found to be part of a whole character.
  void TakeRestAsUtf8() { m_restIsUtf8 = AwaitsOnlyUtf8(); }

  // The verdict on the bytes fed so far, taken as the whole source.
  CSourceEncoding Verdict() const;

 private:
  void MatchByteOrderMark(std::uint8_t byte);
  void Decode(std::uint8_t byte);

  CUtf8Decoder m_decoder;
  // True while every byte fed so far begins the byte order mark.
  bool m_atStart = true;
  std::size_t m_markMatched = 0;
  bool m_byteOrderMark = false;
  bool m_restIsUtf8 = false;
  bool m_invalid = false;
  bool m_multiByte = false;
  // The line being fed, and what it held so far.
  std::uint64_t m_line = 0;
  bool m_lineMultiByte = false;
  bool m_lineInvalid = false;
  std::string m_lineSample;
  CMixedLines m_mixed;
};
