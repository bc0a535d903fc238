// A source file is mapped and the word entries point into it; a pipe is
// read piece by piece and what the entries need is copied. Both must give
// the same database, byte for byte, whatever the lines hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/converter.h"
#include "support/conversion.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

// Converts `source` read through a named pipe, the database kept in memory.
CMemoryConversion ConvertThroughFifo(const CScratchDir& dir, const std::string& source,
                                     const std::string& options) {
  const std::string path = (dir.Path() / "source.txt").string();
  EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
  std::thread writer([&] {
    int fd = -1;
    for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
      fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    std::size_t written = 0;
    while (written < source.size()) {
      const ssize_t got = ::write(fd, source.data() + written, source.size() - written);
      if (got <= 0) break;
      written += static_cast<std::size_t>(got);
    }
    ::close(fd);
  });
  CRecordingConsole console;
  CMemoryConversion result;
  CConverter converter(console, result.m_output);
  result.m_status = converter.Run(("source.txt " + options).c_str());
  result.m_shown = console.m_shown;
  writer.join();
  return result;
}

std::string ManyWords(std::size_t count, std::string_view lineEnd) {
  std::string lines = "#words\n";
  for (std::size_t i = 0; i < count; ++i) {
    lines += std::string(1 + i % 14, static_cast<char>('a' + i % 26));
    if (i % 3 != 0) lines += (i % 5 == 0 ? "  \t" : "\t") + std::to_string(i) + " text";
    lines += lineEnd;
  }
  return lines;
}

}  // namespace

TEST(MappedSource, GivesTheSameDatabaseAsAPipe) {
  struct Case {
    std::string m_name;
    std::string m_source;
    std::string m_options;
  };
  std::vector<Case> cases = {
      {"words with and without texts, blanks before the TAB", ManyWords(3000, "\n"), ""},
      {"CR LF, and no line end at the end", ManyWords(500, "\r\n") + "last\tone", ""},
      {"lower case and a strip set", ManyWords(500, "\n"), "-wl -r \"ae\""},
      {"UTF-8 words after ASCII ones",
       ManyWords(2000, "\n") + "café\tau lait\nnaïve\n\xC3\xA9t\xC3\xA9\tsummer\n", ""},
      {"a late high byte in a comment decides nothing",
       ManyWords(2000, "\n") + "; \xE9\n" + "caf\xE9\tcoffee\n", ""},
      {"byte order mark, 0x1A ends it", "\xEF\xBB\xBF" + ManyWords(100, "\n") + "\x1A" + "after\n",
       ""},
      {"blank and comment lines between", "#words\n\n;x\ndog\t a\n  \n;\xFF\ncat\n", "-wu"},
      {"puzzles, then words",
       "#title \"mix\"\n#puzzle \"p\"\nCAT\nDOG\n#puzzle_words\nCAT\nDOG\n#puzzle_end\n" +
           ManyWords(200, "\n"),
       ""},
  };
  for (const auto& path : ExampleSources())
    cases.push_back({path.filename().string(), ReadFileBytes(path), "-s"});

  for (const auto& c : cases) {
    CScratchDir mapped;
    const CMemoryConversion fromFile = ConvertInMemory(mapped, c.m_source, c.m_options);
    CScratchDir piped;
    const CMemoryConversion fromPipe = ConvertThroughFifo(piped, c.m_source, c.m_options);
    ASSERT_EQ(0, fromFile.m_status) << c.m_name << ": " << fromFile.Last();
    EXPECT_EQ(fromFile.m_status, fromPipe.m_status) << c.m_name << ": " << fromPipe.Last();
    EXPECT_EQ(fromFile.m_shown, fromPipe.m_shown) << c.m_name;
    ASSERT_EQ(1u, fromFile.m_output.m_files.size()) << c.m_name;
    EXPECT_TRUE(fromFile.m_output.m_files == fromPipe.m_output.m_files)
        << c.m_name << ": the databases differ";
  }
}
