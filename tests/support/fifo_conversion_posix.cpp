#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <thread>

#include "app/converter.h"
#include "support/fifo_conversion.h"
#include "support/fifo_feeder.h"
#include "support/recording_console.h"

CMemoryConversion ConvertThroughFifo(const CScratchDir& dir, const std::string& source,
                                     const std::string& options, const std::string& fileName) {
  const auto path = dir.Path() / fileName;
  EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
  std::thread writer([&] {
    // A converter that never opens the FIFO fails the test below; the
    // feeder gives up rather than wait for ever.
    try {
      FeedFifo(path, source, 10);
    } catch (const std::exception&) {
    }
  });
  CRecordingConsole console;
  CMemoryConversion result;
  CConverter converter(console, result.m_output);
  const std::string commandLine = "\"" + fileName + "\"" + (options.empty() ? "" : " " + options);
  result.m_status = converter.Run(commandLine.c_str());
  result.m_shown = console.m_shown;
  writer.join();
  return result;
}
