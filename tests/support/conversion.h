// Runs a whole conversion in-process on a source given as bytes, the way
// the program would: the source is written to a file in the working
// directory and the converter runs on a command line naming it.
#pragma once

#include <string>
#include <vector>

#include "support/scratch_dir.h"

struct CConversion {
  int m_status = -1;
  // Everything the run showed, each as "caption: text".
  std::vector<std::string> m_shown;
  // The last text shown, or "" when nothing was.
  std::string Last() const { return m_shown.empty() ? "" : m_shown.back(); }
};

// Converts `source` saved as `fileName`, with `options` behind the path.
CConversion Convert(const CScratchDir& dir, const std::string& source,
                    const std::string& options = "",
                    const std::string& fileName = "source.txt");
