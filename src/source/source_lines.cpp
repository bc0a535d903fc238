#include "source/source_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/utf8_decoder.h"
#include "source/palm_latin.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kUtf16 = " The file is UTF-16; save it as UTF-8.";

// True when `line`, the first of a file, is UTF-16: it begins with its
// byte order mark, or its bytes alternate with NULs, as ASCII written in
// UTF-16 does, one way or the other.
bool LooksLikeUtf16(std::span<const char> line) {
  const std::string_view text(line.data(), line.size());
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  if (text.size() < 4) return false;
  const std::size_t looked = std::min<std::size_t>(text.size() & ~std::size_t{1}, 64);
  const auto nulsAt = [&](std::size_t parity) {
    for (std::size_t i = 0; i < looked; ++i)
      if ((text[i] == '\0') != (i % 2 == parity)) return false;
    return true;
  };
  return nulsAt(0) || nulsAt(1);
}

}  // namespace

// The verdict came at the line just read, line 0 of the reader's count.
void CSourceLines::NoteMixedLines() {
  const std::optional<CMixedLines> mixed = m_reader->TakeMixedLines();
  const auto at = [this](std::uint64_t line) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(m_lineNumber + line, UINT32_MAX));
  };
  m_mixed = CMixedEncoding{at(*mixed->m_eightBitLine), at(*mixed->m_utf8Line), mixed->m_sample};
}

CLineStatus CSourceLines::Refuse(std::string fault) {
  m_fault = std::move(fault);
  return CLineStatus::kFailed;
}

bool CSourceLines::HasLinesBefore(std::string_view marker, std::size_t lines) const {
  const std::span<const char> plain = PlainRun();
  std::string_view run(plain.data(), plain.size());
  for (std::size_t seen = 0; seen < lines; ++seen) {
    const std::size_t length = FindByte(run, '\n');
    // The run ends first, or the source does.
    if (length == run.size()) return false;
    std::string_view line = run.substr(0, length);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == marker) return false;
    run.remove_prefix(length + 1);
  }
  return true;
}

CLineStatus CSourceLines::Take(CLineFacts& facts) {
  for (;;) {
    // A NUL would silently end the line early, so it is refused before
    // anything else is asked of the line, even of a comment.
    // A NUL is no text: the file is another kind (UTF-16, a program), or
    // a device that gives NULs without end, and the rest is not read.
    if (facts.m_hasNul) {
      m_faultEndsTheReading = true;
      return Refuse(std::string(kNulByte) + (m_lineNumber == 1 && LooksLikeUtf16(facts.m_text)
                                                 ? std::string(kUtf16)
                                                 : std::string()));
    }
    if (facts.m_blankOrComment) {
      if (!ReadNextLine(facts)) return CLineStatus::kEnd;
      continue;
    }
    const std::size_t stored = facts.m_text.size();
    std::size_t length = stored;
    const char* text = facts.m_text.data();
    // Only a significant line is converted, so a comment may hold any
    // character. Everything after this counts Palm Latin bytes. The line
    // is converted in the storage, as the reader's bytes may be the
    // mapped source's; an ASCII line stays as it is.
    if (IsUtf8() &&
        CountLeadingAscii(reinterpret_cast<const std::uint8_t*>(text), stored) < stored) {
      if (text != m_storage.data()) std::memcpy(m_storage.data(), text, stored);
      text = m_storage.data();
      const CUtf8Conversion conversion =
          ConvertUtf8ToPalmLatin(std::span(m_storage.data(), stored), stored < facts.m_length);
      if (conversion.m_fault != CConversionFault::kNone)
        return Refuse(DescribeConversionFault(conversion));
      length = conversion.m_length;
    }
    // A line the storage cannot hold is too long in either encoding: the
    // part stored holds more than 511 characters even in UTF-8.
    if (stored < facts.m_length || length > kMaxLineLength)
      return Refuse(std::string(kLineTooLong));
    m_text = text;
    m_length = length;
    return CLineStatus::kLine;
  }
}

std::string CSourceLines::AsWritten(std::string_view text) const {
  return IsUtf8() ? PalmLatinToUtf8(text) : std::string(text);
}

std::string CSourceLines::Quoted(std::string_view text) const {
  return ShowControlBytes(AsWritten(text));
}
