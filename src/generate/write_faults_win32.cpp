#include "generate/write_faults.h"

// Windows raises no signal for a failing write: the write fails.
void TakeWriteFaultsAsErrors() {}
