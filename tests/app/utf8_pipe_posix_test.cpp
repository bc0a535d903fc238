// A UTF-8 source read through a named pipe, which cannot be read twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/converter.h"
#include "support/bytes.h"
#include "support/conversion.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

std::string Repeat(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

// Converts `source` fed through a named pipe, which cannot be read twice.
CConversion ConvertThroughPipe(const CScratchDir& dir, const std::string& source) {
  const std::string path = (dir.Path() / "source.fifo").string();
  EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
  std::thread writer([&] {
    // Wait for the converter to open the pipe, without blocking for ever
    // should it never do so.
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
  CConverter converter(console);
  CConversion result;
  result.m_status = converter.Run("source.fifo");
  result.m_shown = console.m_shown;
  writer.join();
  std::filesystem::remove(path);
  return result;
}

}  // namespace

TEST(Utf8Source, APipeIsJudgedAsAWholeToo) {
  // The byte that decides lies far beyond what the reader takes at once.
  const std::string comments = Repeat("; écrit à la main, ligne après ligne\n", 5000);
  struct Case {
    const char* name;
    std::string source;
    std::string word;
  };
  const Case cases[] = {
      {"UTF-8", comments + "#title \"p\"\n#words\ncafé\n", "caf\xE9"},
      {"valid UTF-8 only in its first half", comments + "#title \"p\"\n#words\ncaf\xE9\n",
       "caf\xE9"},
      {"UTF-8 only in a comment at the end", "#title \"p\"\n#words\nça\n" + comments,
       "\xE7"
       "a"},
  };
  for (const auto& c : cases) {
    CScratchDir file;
    ASSERT_EQ(0, Convert(file, c.source).m_status) << c.name;
    CScratchDir pipe;
    const CConversion run = ConvertThroughPipe(pipe, c.source);
    ASSERT_EQ(0, run.m_status) << c.name << ": " << run.Last();
    EXPECT_EQ(Hex(file.Read("p.pdb")), Hex(pipe.Read("p.pdb"))) << c.name;
    EXPECT_EQ("00010000" + Hex(c.word) + "000000", Hex(RecordOf(pipe.Read("p.pdb"), c.word.size())))
        << c.name;
  }
}
