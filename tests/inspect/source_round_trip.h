// Helpers of the tests of plexary-inspect --source: conversions in this
// process, and the round trip database -> source -> database.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inspect/source_writer.h"

// Converts `source`, saved as "source.txt", with `options`, in a fresh
// directory in this process. The bytes of the one file the run wrote, or
// none when it failed; `shown` then gets the last text the run showed.
std::optional<std::string> ConvertInProcess(const std::string& source,
                                            const std::string& options = "",
                                            std::string* shown = nullptr);

struct CSourceRoundTrip {
  bool m_refused = false;
  std::string m_refusal;  // DescribeDecodeError of the refusal
  std::string m_source;   // what was converted back
};

// Makes the source of `database` (in `charset`, or the one chosen for it)
// and converts it back without options; adds a gtest failure unless that
// gives `database` byte for byte. A database refused for a source is not
// converted; the refusal is in the result.
CSourceRoundTrip ExpectSourceRoundTrip(std::string_view database,
                                       std::optional<CSourceCharset> charset = std::nullopt);
