// A console for in-process runs that records what a run would show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

// What a run would have shown, one "caption: text" entry per box or line.
class CRecordingConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override {
    m_shown.push_back(std::string(caption) + ": " + std::string(text));
  }
  std::vector<std::string> m_shown;
};

