// Whether the program's output reaches a person: colour and other
// terminal effects are only for a terminal, never for a file or a pipe.
#pragma once

// True when standard output is a terminal that shows colour escape
// sequences. On Windows this also switches the console to them.
bool StandardOutputTakesColour();

// Makes a write into a pipe whose reader has gone fail with EPIPE instead
// of ending the process, so that the program can end as it chooses. Windows
// has no such signal.
void ReportClosedPipesAsErrors();
