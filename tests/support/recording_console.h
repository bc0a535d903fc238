// A console for in-process runs that records what a run would show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

// What a run would have shown, one entry per box or line: "caption: text"
// for the outcome, the console line for an error or warning. The boxes of
// the errors and warnings are kept apart, as "caption: text".
class CRecordingConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override {
    m_shown.push_back(std::string(caption) + ": " + std::string(text));
  }
  void Report(const CDiagnostic& diagnostic) override {
    std::string line;
    AppendConsoleLine(line, diagnostic);
    m_shown.push_back(std::move(line));
    m_boxes.push_back(std::string(diagnostic.m_caption) + ": " + diagnostic.m_boxText);
  }
  std::vector<std::string> m_shown;
  std::vector<std::string> m_boxes;
};
