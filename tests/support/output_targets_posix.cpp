/*
 * Builds each kind of output target on disk, runs a program against it and compares the whole
 * directory before and after. RunTargetTable drives this: MakeTarget and the caller's inputs come
 * first, then a snapshot, then the run, with a CFifoReader at the other end if the target is a
 * FIFO. The expected state is the first snapshot with at most one entry replaced by the fresh
 * output. PathOf and LinkedFileOf are shared by the making and by UsualOutcome, so both speak of
 * the same paths.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/output_targets.h"

namespace fs = std::filesystem;

namespace {

// A user the tests never run as: the owner of a planted link.
constexpr uid_t kThirdUser = 4242;
constexpr std::string_view kForeignBytes = "A file of the user's, which no run may replace.\n";
constexpr std::string_view kSharedDirectory = "shared";

// Setup failures throw instead of recording a test failure, so that no row goes on with a
// half-made target.
void Check(bool done, const std::string& what) {
  if (!done) throw std::runtime_error("cannot " + what);
}

// The umask trims the modes given to mknod and mkfifo: under 022, 0666 becomes 0644, and the
// unprivileged rows could not write. chmod is not trimmed.
void OpenToAll(const std::string& path) {
  Check(::chmod(path.c_str(), 0666) == 0, "chmod " + path);
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "write " + path);
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed after a short write too; it also reports bytes
  // that failed only when the buffer was flushed.
  Check(std::fclose(file) == 0 && whole, "write " + path);
}

// `to` is stored as text and need not exist, which is how a dangling link is made. A relative one
// is resolved from the directory of the link, not from the working directory.
void MakeLink(const std::string& path, const std::string& to) {
  Check(::symlink(to.c_str(), path.c_str()) == 0, "link " + path);
}

}  // namespace

std::string_view NameOf(CTargetKind kind) {
  switch (kind) {
    case CTargetKind::kAbsent:
      return "absent";
    case CTargetKind::kOurs:
      return "a file it wrote";
    case CTargetKind::kEmpty:
      return "an empty file";
    case CTargetKind::kForeign:
      return "a foreign file";
    case CTargetKind::kLinkToOurs:
      return "a link to a file it wrote";
    case CTargetKind::kLinkToForeign:
      return "a link to a foreign file";
    case CTargetKind::kDanglingLink:
      return "a dangling link";
    case CTargetKind::kPlantedLink:
      return "another user's link in a sticky directory";
    case CTargetKind::kCharacterDevice:
      return "a character device";
    case CTargetKind::kFifo:
      return "a FIFO with a reader";
    case CTargetKind::kDirectory:
      return "a directory";
  }
  return "?";
}

bool NeedsRoot(CTargetKind kind) {
  return kind == CTargetKind::kCharacterDevice || kind == CTargetKind::kPlantedLink;
}

bool AlsoRunsUnprivileged(CTargetKind kind) {
  switch (kind) {
    case CTargetKind::kLinkToOurs:
    case CTargetKind::kLinkToForeign:
    case CTargetKind::kDanglingLink:
    case CTargetKind::kPlantedLink:
    case CTargetKind::kCharacterDevice:
    case CTargetKind::kFifo:
      return true;
    default:
      return false;
  }
}

std::string PathOf(CTargetKind kind, const std::string& name) {
  if (kind == CTargetKind::kPlantedLink) return std::string(kSharedDirectory) + "/" + name;
  return name;
}

// The directory part is dropped: "shared/out.pdb" gives "real-out.pdb", which lies in the working
// directory, one level above a planted link.
std::string LinkedFileOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return "real-" + name;
}

void MakeTarget(CTargetKind kind, const std::string& name, std::string_view ours) {
  const std::string path = PathOf(kind, name);
  const std::string linked = LinkedFileOf(path);
  switch (kind) {
    case CTargetKind::kAbsent:
      return;
    case CTargetKind::kOurs:
      return WriteBytes(path, ours);
    case CTargetKind::kEmpty:
      return WriteBytes(path, "");
    case CTargetKind::kForeign:
      return WriteBytes(path, kForeignBytes);
    case CTargetKind::kLinkToOurs:
      WriteBytes(linked, ours);
      return MakeLink(path, linked);
    case CTargetKind::kLinkToForeign:
      WriteBytes(linked, kForeignBytes);
      return MakeLink(path, linked);
    case CTargetKind::kDanglingLink:
      return MakeLink(path, linked);
    case CTargetKind::kPlantedLink: {
      const std::string shared(kSharedDirectory);
      // mkdir's mode passes through the umask, so chmod sets the full permissions and the sticky
      // bit afterwards.
      Check(::mkdir(shared.c_str(), 0777) == 0 && ::chmod(shared.c_str(), 01777) == 0,
            "make the sticky directory");
      WriteBytes(linked, ours);
      // The link lies one level down in the shared directory, so its text has to climb out again
      // to reach the file.
      MakeLink(path, "../" + linked);
      // lchown changes the owner of the link itself; chown would follow it and give away the file
      // behind it, leaving the link ours.
      Check(::lchown(path.c_str(), kThirdUser, kThirdUser) == 0, "give the link away");
      return;
    }
    case CTargetKind::kCharacterDevice:
      // The null device's numbers, as a node of our own.
      Check(::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0, "mknod " + path);
      return OpenToAll(path);
    case CTargetKind::kFifo:
      Check(::mkfifo(path.c_str(), 0666) == 0, "mkfifo " + path);
      return OpenToAll(path);
    case CTargetKind::kDirectory:
      fs::create_directory(path);
      // A file inside makes it visible in the snapshot if a run empties or replaces the directory.
      return WriteBytes(path + "/keep", "kept");
  }
}

std::map<std::string, std::string> DetailedSnapshot(const CScratchDir& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    const std::string name = fs::relative(entry.path(), dir.Path()).string();
    // symlink_status does not follow links, so a link is listed as a link and not as its target.
    // Only regular files are opened, as reading a FIFO here could block and a device has no
    // content to compare.
    const auto status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
    } else if (fs::is_directory(status)) {
      entries[name] = "<directory>";
    } else if (fs::is_regular_file(status)) {
      entries[name] = ReadFileBytes(entry.path());
    } else if (fs::is_fifo(status)) {
      entries[name] = "<fifo>";
    } else if (fs::is_character_file(status)) {
      entries[name] = "<character device>";
    } else {
      entries[name] = "<special>";
    }
  }
  return entries;
}

// Only m_stop is shared while the thread runs. m_bytes belongs to the thread until it is joined,
// and to Finish after that, so it needs no lock.
struct CFifoReader::CState {
  int m_fd = -1;
  std::atomic<bool> m_stop = false;
  std::string m_bytes;
  std::thread m_thread;

  void DrainReady() {
    char chunk[65536];
    for (;;) {
      const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
      // The descriptor doesn't block: 0 means that no writer has the FIFO open, and -1 usually
      // that it is empty for now. Either way the caller decides whether to poll again.
      if (got <= 0) return;
      m_bytes.append(chunk, static_cast<std::size_t>(got));
    }
  }
};

// Opened without blocking, so that the FIFO has its reader before the
// program opens it for writing, and the test never waits on a program that
// does not.
CFifoReader::CFifoReader(const fs::path& path) : m_state(std::make_unique<CState>()) {
  m_state->m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  Check(m_state->m_fd >= 0, "open " + path.string());
  CState& state = *m_state;
  state.m_thread = std::thread([&state] {
    while (!state.m_stop) {
      pollfd ready{state.m_fd, POLLIN, 0};
      // The timeout of 10 milliseconds lets the loop look at m_stop again even when nothing
      // arrives.
      if (::poll(&ready, 1, 10) > 0) state.DrainReady();
    }
  });
}

CFifoReader::~CFifoReader() {
  // Needed when a test leaves early without calling Finish: destroying a thread that is still
  // joinable would end the whole process.
  if (m_state->m_thread.joinable()) Finish();
  ::close(m_state->m_fd);
}

std::string CFifoReader::Finish() {
  // The order matters. The join comes before the last drain so that two threads never append at
  // once, and the drain picks up bytes that arrived after the thread's last poll. Call this once,
  // as a second join would throw.
  m_state->m_stop = true;
  m_state->m_thread.join();
  m_state->DrainReady();
  return m_state->m_bytes;
}

CTargetOutcome UsualOutcome(const CTargetRun& row, const std::string& errorStart,
                            const std::string& notOurs) {
  const std::string unwritable =
      errorStart + "Couldn't write the output file \"" + row.m_path + "\": ";
  // Used only by the rows without --force; with it, the same targets expect status 0 and fresh
  // output.
  const CTargetOutcome foreign{1,
                               errorStart + "\"" + row.m_path + "\" exists and " + notOurs +
                                   "; give --force to replace it.\n",
                               ""};
  const std::string linked = LinkedFileOf(row.m_path);
  switch (row.m_kind) {
    case CTargetKind::kAbsent:
    case CTargetKind::kOurs:
    case CTargetKind::kEmpty:
      return {0, "", row.m_path};
    case CTargetKind::kForeign:
      return row.m_force ? CTargetOutcome{0, "", row.m_path} : foreign;
    case CTargetKind::kLinkToOurs:
      // The output goes through the link: the file behind it changes, and the snapshot must still
      // show the link itself.
      return {0, "", linked};
    case CTargetKind::kLinkToForeign:
      return row.m_force ? CTargetOutcome{0, "", linked} : foreign;
    case CTargetKind::kDanglingLink:
      // --force makes no difference here, nor for a planted link or a directory.
      return {1,
              unwritable + "it is a symbolic link to \"" + linked +
                  "\", which does not exist; give \"" + linked + "\" itself, or another name\n",
              ""};
    case CTargetKind::kPlantedLink: {
      // The message joins the link's directory and its text without tidying them, as in
      // "shared/../real-out.pdb".
      const std::string named = std::string(kSharedDirectory) + "/../" + linked;
      return {1,
              unwritable + "it is a symbolic link to \"" + named +
                  "\" that belongs to another user, in a directory others may write to; give \"" +
                  named + "\" itself if that is the file to write\n",
              ""};
    }
    case CTargetKind::kCharacterDevice:
      // Nothing is named as written, so the snapshot must come out unchanged, with the device
      // still a device.
      return {0, "", ""};
    case CTargetKind::kFifo:
      return {0, "", "<fifo>"};
    case CTargetKind::kDirectory:
      return {1, unwritable + "it is a directory, not a file\n", ""};
  }
  return {};
}

void RunTargetTable(const std::vector<CTargetKind>& kinds, const std::string& name,
                    std::string_view ours, std::string_view fresh,
                    const std::function<void(const CScratchDir&, const CTargetRun&)>& prepare,
                    const std::function<CProgramResult(const CTargetRun&, const CRunLimits&)>& run,
                    const std::function<CTargetOutcome(const CTargetRun&)>& expect) {
  const bool root = ::geteuid() == 0;
  int leftOut = 0;
  for (const CTargetKind kind : kinds) {
    for (const bool force : {false, true}) {
      for (const bool unprivileged : {false, true}) {
        if (unprivileged && !AlsoRunsUnprivileged(kind)) continue;
        // Without root, a planted link leaves out all four of its rows, but a FIFO only the two
        // that run as nobody.
        if (!root && (unprivileged || NeedsRoot(kind))) {
          ++leftOut;
          continue;
        }
        const CTargetRun row{kind, force, unprivileged, PathOf(kind, name)};
        const std::string label = std::string(NameOf(kind)) + (force ? ", --force" : "") +
                                  (unprivileged ? ", as nobody" : "");
        CScratchDir dir;
        // The unprivileged run writes its temporary file beside the target.
        if (unprivileged) fs::permissions(dir.Path(), fs::perms::all);
        MakeTarget(kind, name, ours);
        prepare(dir, row);
        // Taken after prepare, so that the program's inputs count among the files that must stay
        // as they are.
        const auto before = DetailedSnapshot(dir);
        std::optional<CFifoReader> reader;
        if (kind == CTargetKind::kFifo) reader.emplace(dir.Path() / row.m_path);

        CRunLimits limits;
        limits.m_seconds = 60;
        limits.m_unprivileged = unprivileged;
        const CProgramResult result = run(row, limits);
        // The run has returned by now, so the final drain inside Finish sees everything it wrote.
        const std::string streamed = reader ? reader->Finish() : "";

        const CTargetOutcome outcome = expect(row);
        EXPECT_EQ(outcome.m_status, result.m_status) << label << "\n" << result.m_stderr;
        EXPECT_EQ(outcome.m_stderr, result.m_stderr) << label;
        auto expected = before;
        if (outcome.m_writtenTo == "<fifo>") {
          EXPECT_EQ(fresh, streamed) << label;
        } else {
          EXPECT_EQ("", streamed) << label;
          // For an absent target this adds an entry, for the others it replaces one. A temporary
          // file left behind is in neither map entry and fails the comparison below.
          if (!outcome.m_writtenTo.empty()) expected[outcome.m_writtenTo] = fresh;
        }
        EXPECT_EQ(expected, DetailedSnapshot(dir)) << label;
      }
    }
  }
  // Device nodes and other users' links need root: a CI run has it.
  if (leftOut > 0) {
    // With CI set, rows left out fail the test; elsewhere they are only counted on standard error.
    if (std::getenv("CI") != nullptr) ADD_FAILURE() << leftOut << " rows need root";
    std::fprintf(stderr, "%d rows left out: they need root\n", leftOut);
  }
}
