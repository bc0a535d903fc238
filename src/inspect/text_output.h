// Text on its way out of plexary-inspect: a report or a page is made a
// piece at a time and gathered into one reused buffer, which goes to its
// sink whenever it fills, so that nothing is held whole however large the
// database or the page.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

// Where the text goes: a file, standard output, or memory.
class CTextSink {
 public:
  virtual ~CTextSink() = default;
  // Takes all of `text` or throws (CInspectFileError, CClosedPipe).
  virtual void Take(std::string_view text) = 0;
};

// Text kept in memory: the tests', and the browser build's standard output.
class CStringSink final : public CTextSink {
 public:
  void Take(std::string_view text) override { m_text += text; }
  std::string m_text;
};

class CTextOutput {
 public:
  static constexpr std::size_t kCapacity = std::size_t{256} * 1024;

  explicit CTextOutput(CTextSink& sink) : m_sink(sink) { m_buffer.reserve(kCapacity); }
  CTextOutput(const CTextOutput&) = delete;
  CTextOutput& operator=(const CTextOutput&) = delete;

  CTextOutput& operator+=(std::string_view text) {
    if (m_buffer.size() + text.size() > kCapacity) {
      Flush();
      // A piece as large as the buffer goes as it lies.
      if (text.size() >= kCapacity) {
        m_sink.Take(text);
        return *this;
      }
    }
    m_buffer += text;
    return *this;
  }
  CTextOutput& operator+=(char c) {
    if (m_buffer.size() == kCapacity) Flush();
    m_buffer += c;
    return *this;
  }
  // The decimal digits of `value`.
  CTextOutput& Number(std::size_t value) {
    char digits[24];
    auto* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this += std::string_view(digits, static_cast<std::size_t>(end - digits));
  }
  // Hands everything put so far to the sink.
  void Flush() {
    if (m_buffer.empty()) return;
    m_sink.Take(m_buffer);
    m_buffer.clear();
  }

 private:
  CTextSink& m_sink;
  std::string m_buffer;
};

// What `write` puts out, as one string: for the tests, and for texts that
// a caller must have whole.
template <typename CWrite>
std::string TextOf(const CWrite& write) {
  CStringSink sink;
  CTextOutput out(sink);
  write(out);
  out.Flush();
  return std::move(sink.m_text);
}
