/*
 * Takes any terminal as one that shows colour, going by isatty alone.
 */
#include <unistd.h>

#include "platform/terminal.h"

bool StandardOutputTakesColour() { return ::isatty(STDOUT_FILENO) == 1; }
