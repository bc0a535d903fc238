// A whole conversion in-process whose source is a named pipe: a stream
// that cannot be read twice nor mapped, as a pipe from another program is.
#pragma once

#include <string>

#include "support/conversion.h"
#include "support/scratch_dir.h"

// Converts `source` fed through a FIFO named `fileName` in the working
// directory (`dir`), with `options` behind the path; the database stays in
// memory.
CMemoryConversion ConvertThroughFifo(const CScratchDir& dir, const std::string& source,
                                     const std::string& options = "",
                                     const std::string& fileName = "source.txt");
