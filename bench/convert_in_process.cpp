// The converter's time without a process around it: the time the browser
// build's conversions are set against (bench/web). Converts as the
// program does, the database written beside the source, N times for a
// line "N" read from stdin (once for any other line), and answers with
// the median wall time of those conversions in microseconds, so that a
// driver can take turns with another converter.
//
//   plexary_convert_in_process SOURCE [OPTION...]
//
// Fails at once when the first conversion does not succeed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/converter.h"
#include "platform/console.h"

namespace {

// Puts each line together as the program's console does, and keeps none:
// writing them out would time the terminal.
class CDiscardingConsole final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override {
    m_lines.assign(caption);
    m_lines += ": ";
    m_lines += text;
  }
  void Report(const CDiagnostic& diagnostic) override {
    AppendConsoleLine(m_lines, diagnostic);
    m_lines.push_back('\n');
  }

 private:
  std::string m_lines;
};

double ConvertOnce(const CCommandLine& commandLine, int& status) {
  CDiscardingConsole console;
  const auto start = std::chrono::steady_clock::now();
  CConverter converter(console);
  status = converter.Run(commandLine);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plexary_convert_in_process SOURCE [OPTION...]\n");
    return 2;
  }
  const CCommandLine commandLine =
      ParseArguments(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  std::string line;
  while (std::getline(std::cin, line)) {
    const int count = std::max(1, std::atoi(line.c_str()));
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
      int status = 1;
      times.push_back(ConvertOnce(commandLine, status));
      if (status != 0) {
        std::fprintf(stderr, "plexary_convert_in_process: %s did not convert\n", argv[1]);
        return 1;
      }
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    std::fflush(stdout);
  }
  return 0;
}
