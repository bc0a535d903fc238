// Follows the lines of a source for the encoding verdict, which is taken on
// the significant lines only: a blank or comment line is never converted,
// so a stray byte in a comment must not change how every word is read.
// The bytes of each significant line, with its line feed, go to the
// detector. The verdict ends at the first NUL (that byte included): the
// line that holds it is refused, so nothing behind it is ever converted.
// Each significant line is told to the detector by its number, counted
// from the first line fed, so that it can name lines of two encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "source/encoding_detector.h"
#include "source/text_rules.h"

class CVerdictFeeder {
 public:
  // Starts at the beginning of a line, which the detector's lines number
  // `firstLine`.
  explicit CVerdictFeeder(CEncodingDetector& detector, std::uint64_t firstLine = 0)
      : m_detector(detector), m_line(firstLine) {}

  // Takes the next bytes of the source and returns how many it used: all
  // of them until it is done, which it is as soon as the verdict is
  // certain.
  std::size_t Take(std::span<const std::uint8_t> bytes);
  // The source ended; its last line had no line feed.
  void EndOfSource();
  bool Done() const { return m_done; }

 private:
  void TakeSegment(std::span<const std::uint8_t> segment);
  void EndLine(bool lineFeed);

  CEncodingDetector& m_detector;
  bool m_done = false;
  bool m_nulSeen = false;  // the detector has had its last byte
  CLineKind m_kind = CLineKind::kBlank;
  // Bytes of the line being followed so far, and its number.
  std::size_t m_total = 0;
  std::uint64_t m_line;
};
