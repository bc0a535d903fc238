// What only the POSIX output file does: it keeps the mode, owner and group
// of the file it replaces, and the signals that end a run from outside
// remove its temporary file before they end the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/output_file.h"
#include "platform/source_file.h"
#include "support/scratch_dir.h"

namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct stat StatOf(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0) ADD_FAILURE() << "no " << path;
  return info;
}

void WriteAndCommit(const char* path, std::string_view bytes) {
  COutputFile file(path);
  file.Write(BytesOf(bytes));
  file.Commit();
}

// Gives a child's `signal` its default course, as a run started from a
// shell finds it, whatever the tests were started under (nohup, a blocked
// mask): otherwise the child would outlive the signal and the test wait.
void TakeDefaultCourse(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, signal);
  ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

// A child that starts a write of `path`, says so on `ready` and waits on
// `hold` for ever, so that a signal meets it with the temporary file there.
[[noreturn]] void WriteAndWait(const char* path, int ready, int hold) {
  COutputFile file(path);
  file.Write(BytesOf("half of a database"));
  const char byte = 'r';
  if (::write(ready, &byte, 1) != 1) ::_exit(2);
  char ignored;
  while (::read(hold, &ignored, 1) != 0) {
  }
  ::_exit(3);
}

}  // namespace

TEST(OutputFilePosix, ReplacedFileKeepsItsModeAndNewOneTakesTheUmask) {
  struct Case {
    mode_t umask;
    const char* name;
    mode_t before;  // 0 for a new file
    mode_t after;
  };
  // A replaced file keeps its permission bits, never its set-user-ID,
  // set-group-ID or sticky bit: a database is no program.
  const Case cases[] = {
      {022, "private.pdb", 0600, 0600}, {022, "shared.pdb", 0664, 0664},
      {022, "fresh.pdb", 0, 0644},      {002, "group.pdb", 0, 0664},
      {077, "mine.pdb", 0, 0600},       {022, "setgid.pdb", 02775, 0775},
      {022, "setuid.pdb", 04755, 0755},
  };
  for (const Case& c : cases) {
    CScratchDir dir;
    const mode_t previousMask = ::umask(c.umask);
    if (c.before != 0) {
      dir.Write(c.name, "old");
      ::chmod(c.name, c.before);
    }
    WriteAndCommit(c.name, "new");
    ::umask(previousMask);
    EXPECT_EQ(c.after, StatOf(c.name).st_mode & 07777) << c.name;
    EXPECT_EQ("new", dir.Read(c.name));
  }
}

TEST(OutputFilePosix, ReplacedFileKeepsItsOwnerWhereThatIsAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  CScratchDir dir;
  dir.Write("theirs.pdb", "old");
  ASSERT_EQ(0, ::chown("theirs.pdb", 65534, 65534));
  WriteAndCommit("theirs.pdb", "new");
  const struct stat info = StatOf("theirs.pdb");
  EXPECT_EQ(65534u, info.st_uid);
  EXPECT_EQ(65534u, info.st_gid);
}

TEST(OutputFilePosix, EndingSignalsRemoveTheTemporaryFileAndEndTheProcess) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGBUS}) {
    SCOPED_TRACE(::strsignal(signal));
    CScratchDir dir;
    dir.Write("words.pdb", "older output");
    int ready[2];
    int hold[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(hold));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      TakeDefaultCourse(signal);
      WriteAndWait("words.pdb", ready[1], hold[0]);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char byte = 0;
    ASSERT_EQ(1, ::read(ready[0], &byte, 1));
    EXPECT_EQ(2u, dir.List().size()) << "the temporary file is there";
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ::close(ready[0]);
    ::close(hold[1]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(signal, WTERMSIG(status));
    EXPECT_EQ(std::vector<std::string>{"words.pdb"}, dir.List());
    EXPECT_EQ("older output", dir.Read("words.pdb"));
  }
}

// Outside a write the signals are left as the process found them.
TEST(OutputFilePosix, SignalHandlingIsOnlyForTheWrite) {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  CScratchDir dir;
  {
    COutputFile file("words.pdb");
    struct sigaction during {};
    ::sigaction(SIGINT, nullptr, &during);
    EXPECT_NE(before.sa_handler, during.sa_handler);
    file.Commit();
  }
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(before.sa_handler, after.sa_handler);

  // An ignored signal stays ignored, as under nohup.
  ::signal(SIGHUP, SIG_IGN);
  {
    COutputFile file("words.pdb");
    struct sigaction during {};
    ::sigaction(SIGHUP, nullptr, &during);
    EXPECT_EQ(SIG_IGN, during.sa_handler);
  }
  ::signal(SIGHUP, SIG_DFL);
}

// The database is put together from the mapped source as it is written: a
// source that another program cuts short by then ends the run with SIGBUS,
// and the half-written output must go with it.
TEST(OutputFilePosix, ASourceCutShortWhileTheOutputIsWrittenLeavesNothing) {
  CScratchDir dir;
  dir.Write("words.pdb", "older output");
  dir.Write("source.txt", std::string(3 * 4096, 'w'));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CSourceFile source;
    if (!source.Open("source.txt")) ::_exit(2);
    const auto mapped = source.Mapped();
    if (!mapped) ::_exit(3);
    try {
      COutputFile file("words.pdb");
      file.Write(mapped->first(100));
      if (::truncate("source.txt", 0) != 0) ::_exit(4);
      // Copied through memory, as the output buffer does.
      std::vector<std::uint8_t> copy(mapped->begin() + 2 * 4096, mapped->end());
      file.Write(copy);
    } catch (...) {
      ::_exit(5);
    }
    ::_exit(6);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(SIGBUS, WTERMSIG(status));
  EXPECT_EQ((std::vector<std::string>{"source.txt", "words.pdb"}), dir.List());
  EXPECT_EQ("older output", dir.Read("words.pdb"));
}

// A signal may come at any moment, also while the temporary file is being
// created: a child that starts and abandons writes without end is ended at
// a random moment, again and again, and must never leave a temporary file.
TEST(OutputFilePosix, ASignalAtAnyMomentOfTheWriteLeavesNothing) {
  CScratchDir dir;
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> delay_us(0, 400);
  for (int round = 0; round < 200; ++round) {
    const int signal = round % 2 == 0 ? SIGTERM : SIGHUP;
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      TakeDefaultCourse(signal);
      const char byte = 'r';
      if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
      for (;;) {
        COutputFile file("words.pdb");
        file.Write(BytesOf("a database cut short"));
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(1, ::read(ready[0], &byte, 1));
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ", status " << status;
    EXPECT_EQ(signal, WTERMSIG(status));
    ASSERT_EQ(std::vector<std::string>{}, dir.List()) << "round " << round;
  }
}
