#include <csignal>

#include "generate/write_faults.h"

void TakeWriteFaultsAsErrors() {
  // Ignored, SIGXFSZ becomes a failing write, reported and cleaned up like
  // any other, and SIGPIPE becomes EPIPE, which ends the run quietly.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}
