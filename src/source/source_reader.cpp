// The converter's line reader and its two header directives.
#include "app/converter.h"
#include "source/palm_latin.h"
#include "source/text_rules.h"

namespace {

constexpr std::string_view kNulByte = "Line contains a NUL byte!";
constexpr std::string_view kLineTooLong = "Line is longer than 511 characters!";
constexpr std::string_view kBadTitle =
    "Incorrect title!\n Format: #title \"title\"";
constexpr std::string_view kBadInfo = "Incorrect Info!\n Format: #Info \"Info\"";

}  // namespace

CLineStatus CConverter::ReadSignificantLine() {
  CLineFacts facts;
  for (;;) {
    if (!m_reader || !m_reader->ReadLine(m_lineStorage, facts))
      return CLineStatus::kEnd;
    ++m_lineNumber;
    // A NUL would silently end the line early, so it is refused before
    // anything else is asked of the line, even of a comment.
    if (facts.m_hasNul) {
      Fail(kNulByte);
      return CLineStatus::kFailed;
    }
    if (facts.m_blankOrComment) continue;
    const std::size_t stored = facts.m_text.size();
    std::size_t length = stored;
    // Only a significant line is converted, so a comment may hold any
    // character. Everything after this counts Palm Latin bytes.
    if (SourceIsUtf8()) {
      const CUtf8Conversion conversion =
          ConvertUtf8ToPalmLatin(facts.m_text, stored < facts.m_length);
      if (conversion.m_fault != CConversionFault::kNone) {
        Fail(DescribeConversionFault(conversion));
        return CLineStatus::kFailed;
      }
      length = conversion.m_length;
    }
    // A line the storage cannot hold is too long in either encoding: the
    // part stored holds more than 511 characters even in UTF-8.
    if (stored < facts.m_length || length > kMaxLineLength) {
      Fail(kLineTooLong);
      return CLineStatus::kFailed;
    }
    m_lineText = facts.m_text.data();
    m_lineLength = length;
    m_tokenPosition = 0;
    return CLineStatus::kLine;
  }
}

bool CConverter::ParseTitle() {
  const auto rest = RestOfLine();
  std::string title;
  if (!rest || !ParseQuotedArgument(*rest, title, kTitleCapacity))
    return Fail(kBadTitle);
  m_title = std::move(title);
  m_titleFromSource = true;
  return true;
}

bool CConverter::ParseInfo() {
  const auto rest = RestOfLine();
  if (!rest || !ParseQuotedArgument(*rest, m_info, kInfoCapacity))
    return Fail(kBadInfo);
  return true;
}
