// The significant lines of a source, as the sections read them: blank and
// comment lines passed over (they still count for the line numbers), each
// line refused if it holds a NUL or is too long, and converted to Palm
// Latin when the source is UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "source/format.h"
#include "source/line_reader.h"

enum class CLineStatus { kLine, kEnd, kFailed };

// What a section reads its lines from.
class CLineSource {
 public:
  virtual ~CLineSource() = default;
  // Reads the next significant line, which Line() then gives; kEnd at the
  // end of the source (and on every later call); kFailed for a line that
  // cannot be taken at all, whose fault the source keeps. A line given
  // never holds a NUL byte: such a line is one that cannot be taken.
  virtual CLineStatus Next() = 0;
  virtual std::string_view Line() const = 0;
  // A text of the source, in Palm Latin, for a message: as the user wrote
  // it (UTF-8 again for a UTF-8 source), its control bytes shown.
  virtual std::string Quoted(std::string_view text) const = 0;
  // Whether at least `lines` lines come before the next line that reads
  // `marker`, as far as the source can tell from bytes it holds in memory,
  // without reading them: false when it cannot tell (a pipe, lines that
  // are not handed out as they lie). A hint of what is worth doing for
  // the lines ahead, in which blank and comment lines count too.
  virtual bool HasLinesBefore(std::string_view /*marker*/, std::size_t /*lines*/) const {
    return false;
  }
  // The rest of the source from the next line on, when it lies in memory
  // and Next would hand out as it lies each line of it that is plain (see
  // CSourceLines::PlainRun for what that takes, which the caller checks);
  // empty when the source cannot promise that. A reader of many lines may
  // take whole plain lines from its start itself and pass over them with
  // TakePlainLines.
  virtual std::span<const char> PlainRun() const { return {}; }
  // Passes over the first `bytes` of PlainRun(), `lines` whole lines.
  virtual void TakePlainLines(std::size_t /*bytes*/, std::uint32_t /*lines*/) {}
  // The fault of the line that gave kFailed.
  virtual std::string_view Fault() const = 0;
};

class CSourceLines final : public CLineSource {
 public:
  explicit CSourceLines(CByteStream& stream) : m_reader(std::make_unique<CLineReader>(stream)) {}

  // Inline for the line that needs nothing but to be handed out, as nearly
  // every line of a large source does.
  CLineStatus Next() override {
    if (std::string_view plain; m_reader->TakePlainLine(plain)) {
      ++m_lineNumber;
      m_text = plain.data();
      m_length = plain.size();
      return CLineStatus::kLine;
    }
    CLineFacts facts;
    if (!ReadNextLine(facts)) return CLineStatus::kEnd;
    if (!facts.m_hasNul && !facts.m_blankOrComment && facts.m_text.size() == facts.m_length &&
        facts.m_length <= kMaxLineLength && !IsUtf8()) {
      m_text = facts.m_text.data();
      m_length = facts.m_length;
      return CLineStatus::kLine;
    }
    return Take(facts);
  }
  std::string_view Line() const override { return {m_text, m_length}; }
  std::string Quoted(std::string_view text) const override;
  // Looks only at the plain run (PlainRun), and only as far as `lines`
  // lines, so that asking costs no more than the lines it asks about.
  bool HasLinesBefore(std::string_view marker, std::size_t lines) const override;

  // The rest of the source from the next line on, when its bytes stay
  // where they are until the stream is closed and each of its lines would
  // be handed out by Next as it lies (CLineReader::PlainRun); empty
  // otherwise. A section that reads many lines may take whole lines from
  // its start itself, each ended by a line feed and one that Next would
  // hand out as it lies: not blank, no comment, no trailing control byte
  // once a CR before the line feed is cut, at most 511 bytes.
  // TakePlainLines then passes over them.
  std::span<const char> PlainRun() const override { return m_reader->PlainRun(); }
  // The same for a section that converts the lines of a UTF-8 source
  // itself and copies what it keeps of a stream that is not mapped
  // (CLineReader::LineRun): its lines are those Next would hand out, once
  // converted if need be; TakePlainLines passes over them too.
  CLineRun LineRun() const { return m_reader->LineRun(); }
  void TakePlainLines(std::size_t bytes, std::uint32_t lines) override {
    m_reader->SkipPlain(bytes);
    m_lineNumber += lines;
  }
  // True when the bytes of Line() stay where they are until the stream is
  // closed, so that what points into them need not copy them.
  bool LineStaysPut() const { return m_reader->LinesStayPut() && m_text != m_storage.data(); }
  // The text as the user wrote it, control bytes and all (a file name).
  std::string AsWritten(std::string_view text) const;
  // True when the source, judged as a whole once its first line has been
  // read, is UTF-8: its lines then come out in Palm Latin.
  bool IsUtf8() const { return m_reader->Encoding() == CSourceEncoding::kUtf8; }
  // The offset in the mapped source just behind the current line, its line
  // end included, so that a program that copies the source can put lines
  // in behind it; none for a source that is not mapped (a pipe).
  std::optional<std::size_t> OffsetBehindLine() const { return m_reader->MappedOffset(); }
  // Counts every line read, blank and comment lines too; 32 bits, so that
  // a long source never shows a wrapped number.
  std::uint32_t LineNumber() const { return m_lineNumber; }
  // The fault of the line that gave kFailed.
  std::string_view Fault() const override { return m_fault; }
  // True when that fault makes the rest of the source meaningless: a NUL
  // byte, which no text holds (a file in UTF-16, a program, a device that
  // gives NULs without end).
  bool FaultEndsTheReading() const { return m_faultEndsTheReading; }

  // A source judged 8-bit whose significant lines are partly UTF-8: the
  // line numbers of the first of each kind and that UTF-8 line's first
  // character beyond ASCII, once the verdict has come; none before, and
  // none again once taken.
  struct CMixedEncoding {
    std::uint32_t m_eightBitLine = 0;
    std::uint32_t m_utf8Line = 0;
    std::string m_sample;
  };
  std::optional<CMixedEncoding> TakeMixedEncoding() {
    std::optional<CMixedEncoding> mixed = std::move(m_mixed);
    m_mixed.reset();
    return mixed;
  }

 private:
  // Next for the line of `facts` and, when it is blank or a comment, the
  // lines after it.
  CLineStatus Take(CLineFacts& facts);
  CLineStatus Refuse(std::string fault);
  // Reads the next line, whatever it is, and counts it.
  bool ReadNextLine(CLineFacts& facts) {
    if (!m_reader->ReadLine(m_storage, facts)) return false;
    ++m_lineNumber;
    // The verdict may come with this line, which is then line 0 of the
    // lines the reader tells of.
    if (m_reader->HasMixedLines()) [[unlikely]]
      NoteMixedLines();
    return true;
  }
  void NoteMixedLines();

  std::unique_ptr<CLineReader> m_reader;
  // Where the reader puts a line it cannot hand out in place.
  std::array<char, kLineStorage> m_storage{};
  // The current line: in m_storage or in the reader's buffer.
  const char* m_text = m_storage.data();
  std::size_t m_length = 0;
  std::uint32_t m_lineNumber = 0;
  std::string m_fault;
  bool m_faultEndsTheReading = false;
  std::optional<CMixedEncoding> m_mixed;
};
