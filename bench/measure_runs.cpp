// Times a conversion against its floor, `cat SOURCE > COPY`, in the same
// run: the two alternate, so that a machine that gets busier or quieter
// halfway weighs on both alike. Both are started the same way (fork, exec,
// wait), and the copy's redirection is opened in the child as a shell would,
// so neither pays for a shell the other does not.
//
//   plexary_measure_runs RUNS SOURCE COPY PROGRAM [ARGUMENT...]
//
// Prints one line: the median wall time of PROGRAM and of the copy in
// microseconds, and PROGRAM's largest peak resident size in KiB. Fails when
// any run of either does not exit with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct CRun {
  double m_microseconds = 0;
  long m_peakKib = 0;
};

// Runs `arguments` with its standard output going to `outputPath` (or
// /dev/null) and its error output to /dev/null.
CRun RunOnce(const std::vector<char*>& arguments, const char* outputPath) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (child == 0) {
    const int out = outputPath
                        ? ::open(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0666)
                        : ::open("/dev/null", O_WRONLY);
    const int null = ::open("/dev/null", O_RDWR);
    if (out < 0 || null < 0) ::_exit(126);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    std::exit(1);
  }
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", arguments[0], status);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::micro>(stop - start).count(),
          usage.ru_maxrss};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle]
                           : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "Usage: plexary_measure_runs RUNS SOURCE COPY PROGRAM "
                 "[ARGUMENT...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  if (runs < 1) return 2;
  std::string cat = "cat";
  std::vector<char*> copy = {cat.data(), argv[2], nullptr};
  const char* copyPath = argv[3];
  std::vector<char*> program(argv + 4, argv + argc);
  program.push_back(nullptr);

  // One of each first, so that neither is timed while the page cache and
  // the binaries are still cold.
  RunOnce(program, nullptr);
  RunOnce(copy, copyPath);

  std::vector<double> programTimes;
  std::vector<double> copyTimes;
  long peakKib = 0;
  for (int i = 0; i < runs; ++i) {
    const CRun run = RunOnce(program, nullptr);
    programTimes.push_back(run.m_microseconds);
    peakKib = std::max(peakKib, run.m_peakKib);
    copyTimes.push_back(RunOnce(copy, copyPath).m_microseconds);
  }
  std::printf("%.0f %.0f %ld\n", Median(programTimes), Median(copyTimes),
              peakKib);
  return 0;
}
