// Follows the lines of a source for the encoding verdict, which is taken on
// the significant lines only: a blank or comment line is never converted,
// so a stray byte in a comment must not change how every word is read.
// The bytes of each significant line, with its line feed, go to the
// detector. The verdict ends at the first NUL (that byte included): the
// line that holds it is refused, so nothing behind it is ever converted.
//
// The sorter can also keep the lines, for a stream that cannot go back:
// only the significant lines, each with its first bytes and its facts, and
// for the blank and comment lines before each a count. That is about what
// the output needs anyway, so a stream of comments costs no memory however
// long it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "source/encoding_detector.h"

// Of a line kept, at most this many first bytes: more than the longest
// line the converter takes, written in UTF-8, so a line cut here is too
// long whatever its encoding.
inline constexpr std::size_t kKeptLineBytes = 2048;

struct CKeptLine {
  // Blank and comment lines without a NUL just before this one.
  std::uint64_t m_blankBefore = 0;
  // False for the last entry of a source that ended in blank lines: it
  // holds only their count.
  bool m_isLine = true;
  std::size_t m_offset = 0;  // of its bytes in CKeptLines::m_bytes
  std::size_t m_stored = 0;
  std::size_t m_length = 0;  // without trailing control bytes
  bool m_hasNul = false;
  bool m_blankOrComment = false;
  // Kept only up to its NUL's storage: the rest of the line is still to be
  // skipped in the stream.
  bool m_cut = false;
};

struct CKeptLines {
  std::vector<CKeptLine> m_lines;
  std::vector<char> m_bytes;
  std::size_t m_next = 0;  // the next entry to hand out
};

class CLineSorter {
 public:
  // Starts at the beginning of a line; `kept` may be null.
  CLineSorter(CEncodingDetector& detector, CKeptLines* kept) : m_detector(detector), m_kept(kept) {}

  // Takes the next bytes of the source and returns how many it used: all
  // of them until it is done. Without a store it is done as soon as the
  // verdict is certain; with one, at the end of the line where it became
  // certain, so that the stream goes on at a line's start.
  std::size_t Take(std::span<const std::uint8_t> bytes);
  // The source ended; its last line had no line feed.
  void EndOfSource();
  bool Done() const { return m_done; }

 private:
  enum class CState { kLeading, kComment, kSignificant };

  void TakeSegment(std::span<const std::uint8_t> segment);
  void Keep(std::span<const std::uint8_t> segment);
  void EndLine(bool lineFeed);
  void KeepLine(bool cut);
  void StartLine();

  CEncodingDetector& m_detector;
  CKeptLines* m_kept;
  bool m_done = false;
  bool m_nulSeen = false;  // the detector has had its last byte
  CState m_state = CState::kLeading;
  // Facts of the line being followed.
  bool m_hasNul = false;
  std::size_t m_total = 0;
  std::size_t m_contentEnd = 0;
  std::size_t m_offset = 0;
  std::size_t m_stored = 0;
  std::uint64_t m_blankBefore = 0;
};
