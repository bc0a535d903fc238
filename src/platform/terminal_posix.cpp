/*
 * Asks isatty about standard output and ignores SIGPIPE process-wide.
 */
#include <unistd.h>

#include <csignal>

#include "platform/terminal.h"

bool StandardOutputTakesColour() { return ::isatty(STDOUT_FILENO) == 1; }

void ReportClosedPipesAsErrors() { std::signal(SIGPIPE, SIG_IGN); }
