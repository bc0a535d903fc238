// plexary-inspect's command line and run, apart from the process: it gets
// the arguments and whether to colour, and gives back what to print and
// the exit status.
#pragma once

#include <span>
#include <string>

struct CInspectOutcome {
  int m_status = 1;
  std::string m_stdout;
  std::string m_stderr;  // "plexary-inspect: error: ..." lines
};

// Runs `plexary-inspect ARGUMENTS` (the arguments without the program's
// name). `colour` allows terminal highlighting in the report. Faults of the
// command line or the database are in the outcome; a file that cannot be
// read or written throws CInspectFileError (inspect_files.h).
CInspectOutcome RunInspect(std::span<const char* const> arguments, bool colour);
