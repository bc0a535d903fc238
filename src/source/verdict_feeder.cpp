/*
 * Cuts the source into lines and feeds the detector the significant ones, wherever the caller
 * splits the bytes. Take finds each line feed, TakeSegment handles the bytes before it and EndLine
 * closes the line. The line's kind and byte count outlive a call, so the next one can continue the
 * line.
 */
#include "source/verdict_feeder.h"

#include <algorithm>
#include <cstring>

#include "source/text_rules.h"

std::size_t CVerdictFeeder::Take(std::span<const std::uint8_t> bytes) {
  std::size_t used = 0;
  while (used < bytes.size() && !m_done) {
    const std::uint8_t* start = bytes.data() + used;
    const std::size_t rest = bytes.size() - used;
    const void* lineFeed = std::memchr(start, '\n', rest);
    const std::size_t length =
        lineFeed != nullptr
            ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(lineFeed) - start)
            : rest;
    TakeSegment({start, length});
    used += length;
    // The line feed is then left out of the count returned, and EndLine is not called.
    if (m_done) break;
    if (lineFeed != nullptr) {
      ++used;
      EndLine(true);
    }
  }
  return used;
}

void CVerdictFeeder::EndOfSource() {
  if (m_done) return;
  // Zero means that the source ended right behind a line feed, with no line open.
  if (m_total > 0) EndLine(false);
  m_done = true;
}

void CVerdictFeeder::TakeSegment(std::span<const std::uint8_t> segment) {
  const auto* nul =
      m_nulSeen
          ? nullptr
          : static_cast<const std::uint8_t*>(std::memchr(segment.data(), '\0', segment.size()));
  std::size_t feedFrom = 0;
  if (m_kind == CLineKind::kBlank) {
    m_kind = KindAfter(m_kind, {reinterpret_cast<const char*>(segment.data()), segment.size()},
                       &feedFrom);
    if (m_kind == CLineKind::kSignificant) m_detector.StartLine(m_line);
  }
  if (m_kind == CLineKind::kSignificant && !m_nulSeen) {
    const std::size_t end =
        nul != nullptr ? static_cast<std::size_t>(nul - segment.data()) + 1 : segment.size();
    // A NUL before the first visible byte leaves nothing to feed: with the NUL at 0 and a letter
    // at 1, both bounds are 1.
    if (feedFrom < end) m_detector.Feed(segment.subspan(feedFrom, end - feedFrom));
  }
  if (nul != nullptr) m_nulSeen = true;
  m_total += segment.size();
  if (m_nulSeen || m_detector.Decided()) m_done = true;
}

void CVerdictFeeder::EndLine(bool lineFeed) {
  if (m_kind == CLineKind::kSignificant && !m_nulSeen) {
    if (lineFeed) {
      constexpr std::uint8_t kLineFeed[] = {'\n'};
      m_detector.Feed(kLineFeed);
    }
    m_detector.EndLine();
  }
  if (m_nulSeen || m_detector.Decided()) m_done = true;
  m_kind = CLineKind::kBlank;
  m_total = 0;
  ++m_line;
}
