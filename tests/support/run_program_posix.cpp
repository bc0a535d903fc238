// Running a program as a child process, POSIX only: the Windows program
// shows message boxes instead of writing lines, so the tests that watch
// it run live in *_posix_test.cpp files, which a Windows build leaves out.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/fifo_feeder.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;
// The child's exit status when it could not set up the run; the reason
// goes to its standard error.
constexpr int kSetupFailed = 126;

// Between fork and exec only async-signal-safe calls are allowed, so the
// child reports a failure with write() and ends with _exit().
[[noreturn]] void FailInChild(const char* what) {
  const char prefix[] = "test harness: cannot ";
  ::write(2, prefix, sizeof prefix - 1);
  ::write(2, what, std::strlen(what));
  ::write(2, "\n", 1);
  ::_exit(kSetupFailed);
}

void LimitInChild(int resource, rlim_t soft, rlim_t hard, const char* what) {
  const rlimit limit{soft, hard};
  if (::setrlimit(resource, &limit) != 0) FailInChild(what);
}

// Leaves the program only its standard streams, so that an open-file limit
// counts exactly the files it opens itself.
void CloseInheritedFilesOnExec() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void RedirectStdoutInChild(CRunLimits::CStdout where) {
  if (where == CRunLimits::CStdout::kBrokenPipe) {
    int ends[2];
    if (::pipe(ends) != 0 || ::dup2(ends[1], 1) < 0) FailInChild("break a pipe");
    ::close(ends[0]);
    ::close(ends[1]);
  } else if (where == CRunLimits::CStdout::kFull) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0 || ::dup2(full, 1) < 0) FailInChild("open /dev/full");
    ::close(full);
  }
}

void SetUpChild(const CRunLimits& limits) {
  if (limits.m_seconds > 0) {
    const auto seconds = static_cast<rlim_t>(limits.m_seconds);
    LimitInChild(RLIMIT_CPU, seconds, seconds + 1, "limit the CPU time");
  }
  if (limits.m_addressSpace > 0 && !IsSanitizedBuild()) {
    const auto bytes = static_cast<rlim_t>(limits.m_addressSpace);
    LimitInChild(RLIMIT_AS, bytes, bytes, "limit the address space");
  }
  if (limits.m_fileSize) {
    const auto bytes = static_cast<rlim_t>(*limits.m_fileSize);
    LimitInChild(RLIMIT_FSIZE, bytes, bytes, "limit the file size");
  }
  if (limits.m_openFiles) {
    const auto count = static_cast<rlim_t>(*limits.m_openFiles);
    LimitInChild(RLIMIT_NOFILE, count, count, "limit the open files");
  }
  if (limits.m_unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobodyUser) != 0)
      FailInChild("become the user nobody");
  }
}

}  // namespace

CProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const CRunLimits& limits) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Opened while still privileged: the unprivileged child may not be
  // allowed to reach the program by its path.
  const bool dropsPrivileges = limits.m_unprivileged && ::geteuid() == 0;
  const int programFile = dropsPrivileges ? ::open(program.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (dropsPrivileges && programFile < 0) throw std::runtime_error("cannot open " + program);

  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(devnull, 0);
    ::dup2(out[1], 1);
    RedirectStdoutInChild(limits.m_stdout);
    ::dup2(err[1], 2);
    if (limits.m_stdout == CRunLimits::CStdout::kWithStderr) ::dup2(2, 1);
    CloseInheritedFilesOnExec();
    SetUpChild(limits);
    if (programFile >= 0) {
      ::fexecve(programFile, argv.data(), environ);
    } else {
      ::execv(program.c_str(), argv.data());
    }
    FailInChild("start the program");
  }
  if (programFile >= 0) ::close(programFile);
  ::close(out[1]);
  ::close(err[1]);
  if (limits.m_whileRunning) limits.m_whileRunning(child);

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(limits.m_seconds);
  CProgramResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.m_stdout, &result.m_stderr};
  int open = 2;
  while (open > 0) {
    int timeout = -1;
    if (limits.m_seconds > 0 && !result.m_timedOut) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    }
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) {
      ::kill(child, SIGKILL);
      result.m_timedOut = true;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
      if (got <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  result.m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

CProgramResult RunPlexary(const std::vector<std::string>& arguments, const CRunLimits& limits) {
  return RunProgram(PLEXARY_BINARY, arguments, limits);
}

void FeedFifo(const fs::path& path, std::string_view bytes, int seconds,
              const std::function<void()>& beforeEnd) {
  int fd = -1;
  // Opening without blocking fails until the reader is there, so a program
  // that never opens the FIFO cannot hang the test.
  for (int waited = 0; fd < 0 && waited < seconds * 100; ++waited) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ::usleep(10'000);
  }
  if (fd < 0) throw std::runtime_error("nobody opened " + path.string());
  ::fcntl(fd, F_SETFL, 0);
  // A reader that stops early makes the write fail, which must not end the
  // test with a signal: the signal is held back and taken.
  sigset_t pipeSignal;
  sigset_t previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const auto restore = [&] {
    const timespec now{};
    siginfo_t info;
    ::sigtimedwait(&pipeSignal, &info, &now);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(fd);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (got <= 0) {
      restore();
      throw std::runtime_error("cannot write " + path.string());
    }
    written += static_cast<std::size_t>(got);
  }
  if (beforeEnd) beforeEnd();
  restore();
}
