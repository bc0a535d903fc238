#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <thread>

#include "support/fifo_conversion.h"
#include "support/fifo_feeder.h"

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
  CMemoryConversion result = ConvertPathInMemory(fileName, options);
  writer.join();
  return result;
}
