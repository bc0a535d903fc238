// How a failing write reaches plexary-generate: as a failure it can tell
// and report, never as a signal that ends the process halfway through a
// write (a file-size limit, a reader of standard output that went away).
#pragma once

// Call once, before anything is written.
void TakeWriteFaultsAsErrors();
