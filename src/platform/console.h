// Where the run's outcome and warnings go. On Windows each call is one
// message box with a caption; elsewhere it is one console line, caption
// first. The converter talks only to this interface, so tests can record
// what a run would show.
#pragma once

#include <string_view>

// The captions the converter shows its texts under.
inline constexpr std::string_view kCaptionSuccess = "Plexary";
inline constexpr std::string_view kCaptionError = "Error";
inline constexpr std::string_view kCaptionRepeat = "Repeating word ignored";
inline constexpr std::string_view kCaptionWarning = "Warning";

class CConsole {
 public:
  virtual ~CConsole() = default;
  // Shows text under caption and returns once the user has seen it.
  virtual void Show(std::string_view caption, std::string_view text) = 0;
};

// The console of the platform the program runs on.
class CSystemConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override;
};
