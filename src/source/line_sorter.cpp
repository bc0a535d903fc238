#include "source/line_sorter.h"

#include <algorithm>
#include <cstring>

#include "source/text_rules.h"

std::size_t CLineSorter::Take(std::span<const std::uint8_t> bytes) {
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
    if (m_done) break;
    if (lineFeed != nullptr) {
      ++used;
      EndLine(true);
    }
  }
  return used;
}

void CLineSorter::EndOfSource() {
  if (m_done) return;
  if (m_total > 0) EndLine(false);
  if (m_kept != nullptr && m_blankBefore > 0) {
    CKeptLine trailing;
    trailing.m_blankBefore = m_blankBefore;
    trailing.m_isLine = false;
    m_kept->m_lines.push_back(trailing);
  }
  m_done = true;
}

void CLineSorter::TakeSegment(std::span<const std::uint8_t> segment) {
  const auto* nul =
      m_nulSeen
          ? nullptr
          : static_cast<const std::uint8_t*>(std::memchr(segment.data(), '\0', segment.size()));
  std::size_t feedFrom = 0;
  if (m_state == CState::kLeading) {
    const auto visible = std::find_if(segment.begin(), segment.end(), [](std::uint8_t octet) {
      return IsVisible(static_cast<char>(octet));
    });
    if (visible != segment.end()) {
      m_state = *visible == ';' ? CState::kComment : CState::kSignificant;
      feedFrom = static_cast<std::size_t>(visible - segment.begin());
    }
  }
  if (m_state == CState::kSignificant && !m_nulSeen) {
    const std::size_t end =
        nul != nullptr ? static_cast<std::size_t>(nul - segment.data()) + 1 : segment.size();
    if (feedFrom < end) m_detector.Feed(segment.subspan(feedFrom, end - feedFrom));
  }
  if (nul != nullptr) {
    m_nulSeen = true;
    m_hasNul = true;
  }
  if (m_kept != nullptr) {
    Keep(segment);
  } else if (m_nulSeen || m_detector.Decided()) {
    m_done = true;
  }
}

// Every line is kept while it is read, since whether it is blank may be
// known only at its end; a blank or comment line gives its bytes back then.
void CLineSorter::Keep(std::span<const std::uint8_t> segment) {
  if (m_total == 0) StartLine();
  const std::size_t copied = std::min(segment.size(), kKeptLineBytes - m_stored);
  m_kept->m_bytes.insert(m_kept->m_bytes.end(), segment.begin(),
                         segment.begin() + static_cast<std::ptrdiff_t>(copied));
  m_stored += copied;
  for (std::size_t i = segment.size(); i > 0; --i) {
    if (!IsControlByte(static_cast<char>(segment[i - 1]))) {
      m_contentEnd = m_total + i;
      break;
    }
  }
  m_total += segment.size();
  // A line that holds a NUL is refused whatever follows in it, and may
  // never end (a device of zeros).
  if (m_hasNul && m_stored == kKeptLineBytes) {
    KeepLine(true);
    m_done = true;
  }
}

// Keeps the line followed so far, with the blank and comment lines before
// it; `cut` when the rest of it is still to come in the stream.
void CLineSorter::KeepLine(bool cut) {
  CKeptLine line;
  line.m_blankBefore = m_blankBefore;
  line.m_offset = m_offset;
  line.m_stored = m_stored;
  line.m_length = m_contentEnd;
  line.m_hasNul = m_hasNul;
  line.m_blankOrComment = m_state != CState::kSignificant;
  line.m_cut = cut;
  m_kept->m_lines.push_back(line);
  m_blankBefore = 0;
}

void CLineSorter::StartLine() {
  m_offset = m_kept->m_bytes.size();
  m_stored = 0;
  m_contentEnd = 0;
}

void CLineSorter::EndLine(bool lineFeed) {
  const bool significant = m_state == CState::kSignificant;
  if (significant && lineFeed && !m_nulSeen) {
    constexpr std::uint8_t kLineFeed[] = {'\n'};
    m_detector.Feed(kLineFeed);
  }
  if (m_kept != nullptr) {
    if (m_total == 0) StartLine();
    if (!significant && !m_hasNul) {
      ++m_blankBefore;
      m_kept->m_bytes.resize(m_offset);
    } else {
      KeepLine(false);
    }
    if (m_hasNul || m_detector.Decided()) m_done = true;
  } else if (m_nulSeen || m_detector.Decided()) {
    m_done = true;
  }
  m_state = CState::kLeading;
  m_hasNul = false;
  m_total = 0;
}
