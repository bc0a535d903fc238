// The things an output path may name, made in a scratch directory, and a
// driver that runs a program against each of them: the tables of what the
// three programs must do with an existing file, a link, a device, a FIFO or
// a directory share it. POSIX only (output_targets_posix.cpp); device
// nodes are made with mknod inside the scratch directory, never the
// machine's own.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

enum class CTargetKind {
  kAbsent,
  // A file the program wrote before (its own kind of output).
  kOurs,
  kEmpty,
  // A file of the user's that the program did not write.
  kForeign,
  kLinkToOurs,
  kLinkToForeign,
  kDanglingLink,
  // A link to a file of ours, in a sticky directory open to all, that
  // belongs to a third user: what someone could plant in /tmp.
  kPlantedLink,
  kCharacterDevice,
  kFifo,
  kDirectory,
};

// The name the table shows for `kind`.
std::string_view NameOf(CTargetKind kind);

// Whether making `kind` takes root (mknod, a link given to another user).
bool NeedsRoot(CTargetKind kind);

// Whether the rows of `kind` run a second time as an unprivileged user:
// the devices and the links, where permissions decide what may happen.
bool AlsoRunsUnprivileged(CTargetKind kind);

// Where the target of kind `kind` is made: `name`, except for a planted
// link, which lies in the sticky directory "shared".
std::string PathOf(CTargetKind kind, const std::string& name);

// The file a link of the table names: "real-" in front of the last part
// of the link's path, beside it.
std::string LinkedFileOf(const std::string& path);

// Makes `kind` at PathOf(kind, name) in the working directory, a scratch
// directory. `ours` is what the program would take for a file it wrote.
void MakeTarget(CTargetKind kind, const std::string& name, std::string_view ours);

// Everything below `dir` as Snapshot() gives it, but links, FIFOs and
// devices by what they are ("<link to X>", "<fifo>", "<character
// device>"), so that a row sees a link or a device kept or replaced.
std::map<std::string, std::string> DetailedSnapshot(const CScratchDir& dir);

// Reads a FIFO in the background, as the reading end of a pipe would, for
// a program that writes into it.
class CFifoReader {
 public:
  explicit CFifoReader(const std::filesystem::path& path);
  ~CFifoReader();
  CFifoReader(const CFifoReader&) = delete;
  CFifoReader& operator=(const CFifoReader&) = delete;
  // Once the writer is done: what came through the FIFO.
  std::string Finish();

 private:
  struct CState;
  std::unique_ptr<CState> m_state;
};

// How a row expects a run to end.
struct CTargetOutcome {
  int m_status = 0;
  // The whole standard error.
  std::string m_stderr;
  // The file that must now hold the fresh output ("" for none); "<fifo>"
  // for the bytes that came through the FIFO.
  std::string m_writtenTo;
};

struct CTargetRun;

// What every program does with each kind of target, told apart only by its
// messages: the start of an error line ("plexary: error: ") and why a file
// it did not write is refused ("is not a Palm database").
CTargetOutcome UsualOutcome(const CTargetRun& row, const std::string& errorStart,
                            const std::string& notOurs);

struct CTargetRun {
  CTargetKind m_kind;
  bool m_force;
  bool m_unprivileged;
  // The whole output path the run was given.
  std::string m_path;
};

// Runs `run` for every kind in `kinds`, with and without --force, as the
// tests' user and, for the rows AlsoRunsUnprivileged, as "nobody", each in a
// fresh scratch directory with the target made at PathOf(kind, name) and
// then the program's inputs by `prepare`. Every file the run did not write
// must afterwards hold what it held before, byte for byte; `expect` says
// what should have happened, and `fresh` is the output the program makes.
void RunTargetTable(const std::vector<CTargetKind>& kinds, const std::string& name,
                    std::string_view ours, std::string_view fresh,
                    const std::function<void(const CScratchDir&, const CTargetRun&)>& prepare,
                    const std::function<CProgramResult(const CTargetRun&, const CRunLimits&)>& run,
                    const std::function<CTargetOutcome(const CTargetRun&)>& expect);
