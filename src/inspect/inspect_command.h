// plexary-inspect's command line and run, apart from the process: it gets
// the arguments, whether to colour and where standard output goes, and
// gives back the errors to print and the exit status.
#pragma once

#include <span>
#include <string>

#include "inspect/text_output.h"

struct CInspectOutcome {
  int m_status = 1;
  std::string m_stderr;  // "plexary-inspect: error: ..." lines
};

// Runs `plexary-inspect ARGUMENTS` (the arguments without the program's
// name). `colour` allows terminal highlighting in the report. What the run
// prints (the report, the help, a page or a source given as "-") goes to
// `standardOutput` as it is made. Faults of the command line or the
// database are in the outcome, and nothing is written for them; a file
// that cannot be read or written throws CInspectFileError
// (inspect_files.h), a closed pipe CClosedPipe.
CInspectOutcome RunInspect(std::span<const char* const> arguments, bool colour,
                           CTextSink& standardOutput);
