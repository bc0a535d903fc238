// The draft's lines with one line given back: having read the line behind
// a "#puzzle" line to tell a puzzle to be made (its words follow at once)
// from one drawn already, the reader hands that line again to the
// converter's puzzle section, which reads the drawn one as the converter
// would.
#pragma once

#include "source/source_lines.h"

class CPushedBackLines final : public CLineSource {
 public:
  explicit CPushedBackLines(CSourceLines& lines) : m_lines(lines) {}

  // The next call of Next hands out the current line again.
  void PushBack() { m_pushedBack = true; }

  CLineStatus Next() override {
    if (!m_pushedBack) return m_lines.Next();
    m_pushedBack = false;
    return CLineStatus::kLine;
  }
  std::string_view Line() const override { return m_lines.Line(); }
  std::string Quoted(std::string_view text) const override { return m_lines.Quoted(text); }
  bool HasLinesBefore(std::string_view marker, std::size_t lines) const override {
    return !m_pushedBack && m_lines.HasLinesBefore(marker, lines);
  }
  std::span<const char> PlainRun() const override {
    if (m_pushedBack) return {};
    return m_lines.PlainRun();
  }
  void TakePlainLines(std::size_t bytes, std::uint32_t lines) override {
    m_lines.TakePlainLines(bytes, lines);
  }
  std::string_view Fault() const override { return m_lines.Fault(); }

 private:
  CSourceLines& m_lines;
  bool m_pushedBack = false;
};
