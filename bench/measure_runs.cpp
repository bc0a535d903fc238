// Times several commands in one sequence: each round runs every command
// once, so a machine that gets busier or quieter halfway weighs on all
// alike, and each command's time is set against the first command's time
// of the same round. The order within a round turns by one each round, so
// that no command always runs first, or always right after the same one.
// All are started the same way (fork, exec, wait), and a redirection is
// opened in the child as a shell would, so none pays for a shell another
// does not.
//
//   plexary_measure_runs RUNS COMMAND [-- COMMAND...]
//   COMMAND: [>FILE] [<|FILE] PROGRAM [ARGUMENT...]
//
// A command's standard output goes to FILE (created or truncated) when a
// word in front is >FILE, and to /dev/null otherwise; its error output is
// /dev/null, and so is its standard input unless a word in front is
// <|FILE: then it is a pipe, which a process of its own fills with the
// bytes of FILE as the command reads them, and the run ends when both
// have ended. Prints a line for each command, in the order
// given: its median wall time in microseconds, the median of the ratios of
// its time to the first command's in the same round, and its largest peak
// resident size in KiB. Fails when any run does not exit with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

struct CCommand {
  const char* m_outputPath = nullptr;
  const char* m_pipedPath = nullptr;
  std::vector<char*> m_arguments;  // ends with a null pointer, for execvp
};

struct CRun {
  double m_microseconds = 0;
  long m_peakKib = 0;
};

struct CTimes {
  std::vector<double> m_microseconds;
  std::vector<double> m_ratios;
  long m_peakKib = 0;
};

// Splits the words after RUNS at each "--"; empty when a command is empty.
std::vector<CCommand> ReadCommands(int argc, char** argv) {
  std::vector<CCommand> commands(1);
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    CCommand& command = commands.back();
    if (word == "--") {
      commands.emplace_back();
    } else if (command.m_arguments.empty() && !command.m_outputPath && word.size() > 1 &&
               word.front() == '>') {
      command.m_outputPath = argv[i] + 1;
    } else if (command.m_arguments.empty() && !command.m_pipedPath && word.size() > 2 &&
               word.starts_with("<|")) {
      command.m_pipedPath = argv[i] + 2;
    } else {
      command.m_arguments.push_back(argv[i]);
    }
  }
  for (CCommand& command : commands) {
    if (command.m_arguments.empty()) return {};
    command.m_arguments.push_back(nullptr);
  }
  return commands;
}

pid_t Fork() {
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(1);
  }
  return child;
}

// Writes the bytes of the file at `path` into `pipe` and ends.
[[noreturn]] void FeedPipe(const char* path, int pipe) {
  const int in = ::open(path, O_RDONLY);
  if (in < 0) ::_exit(126);
  static char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got <= 0) ::_exit(got == 0 ? 0 : 1);
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = ::write(pipe, buffer + written, static_cast<std::size_t>(got - written));
      if (put <= 0) ::_exit(1);
      written += put;
    }
  }
}

CRun RunOnce(const CCommand& command) {
  const auto start = std::chrono::steady_clock::now();
  int pipeEnds[2] = {-1, -1};
  if (command.m_pipedPath && ::pipe(pipeEnds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  pid_t feeder = -1;
  if (command.m_pipedPath) {
    feeder = Fork();
    if (feeder == 0) {
      ::close(pipeEnds[0]);
      FeedPipe(command.m_pipedPath, pipeEnds[1]);
    }
  }
  const pid_t child = Fork();
  if (child == 0) {
    const int out = command.m_outputPath
                        ? ::open(command.m_outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0666)
                        : ::open("/dev/null", O_WRONLY);
    const int null = ::open("/dev/null", O_RDWR);
    if (out < 0 || null < 0) ::_exit(126);
    ::dup2(command.m_pipedPath ? pipeEnds[0] : null, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (command.m_pipedPath) {
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
    }
    ::execvp(command.m_arguments[0], command.m_arguments.data());
    ::_exit(127);
  }
  if (command.m_pipedPath) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    std::exit(1);
  }
  if (feeder > 0) {
    int fed = 0;
    if (::waitpid(feeder, &fed, 0) != feeder || !WIFEXITED(fed) || WEXITSTATUS(fed) != 0) {
      std::fprintf(stderr, "feeding %s into %s failed\n", command.m_pipedPath,
                   command.m_arguments[0]);
      std::exit(1);
    }
  }
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", command.m_arguments[0], status);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::micro>(stop - start).count(), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs every command `runs` times, round after round.
std::vector<CTimes> TimeRounds(const std::vector<CCommand>& commands, int runs) {
  const std::size_t count = commands.size();
  std::vector<CTimes> times(count);
  std::vector<double> round(count);
  for (int r = 0; r < runs; ++r) {
    for (std::size_t step = 0; step < count; ++step) {
      const std::size_t which = (static_cast<std::size_t>(r) + step) % count;
      const CRun run = RunOnce(commands[which]);
      round[which] = run.m_microseconds;
      times[which].m_peakKib = std::max(times[which].m_peakKib, run.m_peakKib);
    }
    for (std::size_t which = 0; which < count; ++which) {
      times[which].m_microseconds.push_back(round[which]);
      times[which].m_ratios.push_back(round[which] / round[0]);
    }
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 2 ? std::atoi(argv[1]) : 0;
  const std::vector<CCommand> commands = ReadCommands(argc, argv);
  if (runs < 1 || commands.empty()) {
    std::fprintf(stderr,
                 "Usage: plexary_measure_runs RUNS COMMAND [-- COMMAND...]\n"
                 "       COMMAND: [>FILE] [<|FILE] PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  // One of each first, so that none is timed while the page cache and the
  // binaries are still cold.
  for (const CCommand& command : commands) RunOnce(command);

  for (const CTimes& times : TimeRounds(commands, runs)) {
    std::printf("%.0f %.4f %ld\n", Median(times.m_microseconds), Median(times.m_ratios),
                times.m_peakKib);
  }
  return 0;
}
