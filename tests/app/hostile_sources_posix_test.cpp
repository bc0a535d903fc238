// Sources that are odd, huge or not text at all, run through the built
// program under a bound on time and memory. Each must end either with a
// correct database or with its one clear error, the directory otherwise as
// it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <set>

#include "support/bytes.h"
#include "support/conversion.h"
#include "support/fifo_feeder.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Sanitizer builds run several times slower; the bound is there to catch a
// run that never ends, not to measure.
const int kSeconds = IsSanitizedBuild() ? 180 : 30;
constexpr std::uint64_t kAddressSpace = std::uint64_t{256} << 20;

constexpr std::string_view kTooLittleMemory = "65,535 long words in too little memory";
constexpr const char* kSuccess = "Plexary: Completed successfully!\n";
constexpr const char* kOneWord = "#words\ndog\ta loyal pet\n";

// What a regular file holding `source` converts to.
std::string ConvertedFromAFile(const std::string& source) {
  CScratchDir dir;
  dir.Write("words.txt", source);
  const CProgramResult run = RunPlexary({"words.txt", "-s"});
  EXPECT_EQ(0, run.m_status) << run.m_stderr;
  return dir.Read("words.pdb");
}

std::string Utf16(std::string_view text, bool bigEndian, bool byteOrderMark) {
  std::string out = byteOrderMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) {
    out.push_back(bigEndian ? '\0' : c);
    out.push_back(bigEndian ? c : '\0');
  }
  return out;
}

// Lines that hold no content, in every form a line can be blank.
std::string BlankLines(std::size_t count) {
  static const char* const kForms[] = {"", " ", "\t", "\r", " \t \r", "\x01\x1F"};
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(kForms[i % 6]).push_back('\n');
  return out;
}

std::string CommentLines(std::size_t count) {
  static const char* const kForms[] = {"; a comment", "   ;", "\t;;", ";"};
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(kForms[i % 4]).push_back('\n');
  return out;
}

// 65,535 distinct words of five letters, each with a text that fills its
// line to the longest line taken, 511 bytes.
struct CLongWordList {
  std::string m_source = "#words\n";
  std::string m_bucket;  // the bucket record the list must give

  CLongWordList() {
    m_bucket = FromHex("ffff 0000");
    for (int i = 0; i < 65535; ++i) {
      std::string word;
      for (int n = i, k = 0; k < 5; ++k, n /= 26) word.push_back(static_cast<char>('a' + n % 26));
      std::string text = "text of word " + std::to_string(i) + " ";
      text.resize(505, static_cast<char>('A' + i % 26));
      m_source += word + "\t" + text + "\n";
      m_bucket += word + '\0' + text + '\0';
    }
    m_bucket.push_back('\0');
  }
};

struct CBigPuzzle {
  std::vector<std::string> m_rows;
  std::vector<std::string> m_words;
  // How often the source lists each word, one copy after the other.
  int m_listed = 1;
};

// Grids of 255 x 255 random letters, each with 300 distinct words read
// from it in all eight directions.
std::vector<CBigPuzzle> BigPuzzles(int count) {
  static constexpr int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                       {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  std::mt19937 random(20240611);
  std::vector<CBigPuzzle> puzzles(static_cast<std::size_t>(count));
  for (auto& puzzle : puzzles) {
    puzzle.m_rows.assign(255, std::string(255, ' '));
    for (auto& row : puzzle.m_rows)
      for (char& cell : row) cell = static_cast<char>('A' + random() % 26);
    std::set<std::string> seen;
    while (puzzle.m_words.size() < 300) {
      const int column = static_cast<int>(random() % 255);
      const int row = static_cast<int>(random() % 255);
      const int length = static_cast<int>(4 + random() % 7);
      const auto& step = kSteps[random() % 8];
      const int lastColumn = column + step[0] * (length - 1);
      const int lastRow = row + step[1] * (length - 1);
      if (lastColumn < 0 || lastColumn > 254 || lastRow < 0 || lastRow > 254) continue;
      std::string word;
      for (int i = 0; i < length; ++i)
        word.push_back(puzzle.m_rows[static_cast<std::size_t>(row + step[1] * i)]
                                    [static_cast<std::size_t>(column + step[0] * i)]);
      if (seen.insert(word).second) puzzle.m_words.push_back(word);
    }
  }
  return puzzles;
}

std::string PuzzleSource(const std::vector<CBigPuzzle>& puzzles) {
  std::string source;
  for (std::size_t p = 0; p < puzzles.size(); ++p) {
    source += "#puzzle \"Big " + std::to_string(p) + "\"\n";
    for (const auto& row : puzzles[p].m_rows) source += row + "\n";
    source += "#puzzle_words\n";
    for (const auto& word : puzzles[p].m_words) {
      for (int i = 0; i < puzzles[p].m_listed; ++i) source += word + "\n";
    }
    source += "#puzzle_end\n";
  }
  return source;
}

// Grids on which trying starts one by one takes minutes: 255 x 255 of one
// letter with a single B, and of two letters at random, each with words
// that agree with the grid for long stretches at thousands of starts.
CBigPuzzle OneB(int column, int row) {
  CBigPuzzle puzzle;
  puzzle.m_rows.assign(255, std::string(255, 'A'));
  puzzle.m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 'B';
  return puzzle;
}

CBigPuzzle OneLongWordListedOften() {
  CBigPuzzle puzzle = OneB(200, 100);
  puzzle.m_words = {std::string(127, 'A') + "B"};
  puzzle.m_listed = 10'000;
  return puzzle;
}

CBigPuzzle EveryWordAroundTheB() {
  CBigPuzzle puzzle = OneB(127, 127);
  for (std::size_t before = 0; before < 128; ++before) {
    for (std::size_t after = 0; after < 128; ++after)
      puzzle.m_words.push_back(std::string(before, 'A') + 'B' + std::string(after, 'A'));
  }
  return puzzle;
}

CBigPuzzle LongWordsOfTwoLetters() {
  static constexpr int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                       {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  std::mt19937 random(20261222);
  CBigPuzzle puzzle;
  puzzle.m_rows.assign(255, std::string(255, 'A'));
  for (auto& row : puzzle.m_rows)
    for (char& cell : row) cell = random() % 2 ? 'B' : 'A';
  std::set<std::string> seen;
  while (puzzle.m_words.size() < 65'535) {
    int column = static_cast<int>(random() % 255);
    int row = static_cast<int>(random() % 255);
    const auto& step = kSteps[random() % 8];
    const auto length = 40 + random() % 216;
    std::string word;
    for (; word.size() < length && column >= 0 && column < 255 && row >= 0 && row < 255;
         column += step[0], row += step[1])
      word.push_back(
          puzzle.m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    if (word.size() >= 40 && seen.insert(word).second) puzzle.m_words.push_back(word);
  }
  return puzzle;
}

// The warnings for the repeated words of `puzzle`, the only one of its
// source, read from `file`.
std::string RepeatedWords(const CBigPuzzle& puzzle, const std::string& file) {
  std::string shown;
  // The "#puzzle" line, the rows and "#puzzle_words" come first.
  std::size_t line = puzzle.m_rows.size() + 2;
  for (const std::string& word : puzzle.m_words) {
    ++line;
    for (int i = 1; i < puzzle.m_listed; ++i)
      shown +=
          file + ":" + std::to_string(++line) + ": warning: Repeating word ignored: " + word + "\n";
  }
  return shown;
}

std::string WithoutPlaceWarnings(const std::string& shown) {
  std::string kept;
  std::size_t start = 0;
  while (start < shown.size()) {
    const std::size_t end = std::min(shown.find('\n', start), shown.size() - 1) + 1;
    const std::string line = shown.substr(start, end - start);
    if (line.find(" places; the game is given the first: ") == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

std::string RecordWarning(std::size_t bytes) {
  return "plexary: warning: Record 0 is " + std::to_string(bytes) +
         " bytes long; most handhelds take records of at most 65505 bytes.\n";
}

// Checks record 0 against the puzzles: counts, sizes, the letters, and
// that every placement reads its word in the grid.
void ExpectPuzzleBlocks(const std::string& catalogue, const std::vector<CBigPuzzle>& puzzles) {
  static constexpr int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                       {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  ASSERT_GE(catalogue.size(), 158u);
  EXPECT_EQ(Hex(FromHex("0100 0000 009e") + static_cast<char>(0) +
                static_cast<char>(puzzles.size()) + FromHex("0000")),
            Hex(catalogue.substr(0, 10)));
  std::size_t at = 158;
  for (const auto& puzzle : puzzles) {
    const std::size_t count = puzzle.m_words.size();
    ASSERT_GE(catalogue.size(), at + 30 + 255 * 255 + 4 * count);
    EXPECT_EQ(
        Hex(FromHex("ffff") + static_cast<char>(count >> 8) + static_cast<char>(count & 0xFF)),
        Hex(catalogue.substr(at + 22, 4)));
    std::string letters;
    for (const auto& row : puzzle.m_rows) letters += row;
    EXPECT_EQ(letters, catalogue.substr(at + 30, 255 * 255));
    const std::size_t placements = at + 30 + 255 * 255;
    for (std::size_t w = 0; w < count; ++w) {
      const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(catalogue[placements + 4 * w + k]);
      };
      const int direction = byte(3);
      ASSERT_LT(direction, 8) << puzzle.m_words[w];
      std::string read;
      for (int i = 0, column = byte(0), row = byte(1); i < byte(2);
           ++i, column += kSteps[direction][0], row += kSteps[direction][1]) {
        ASSERT_TRUE(column >= 0 && column < 255 && row >= 0 && row < 255) << puzzle.m_words[w];
        read.push_back(letters[static_cast<std::size_t>(row * 255 + column)]);
      }
      EXPECT_EQ(puzzle.m_words[w], read);
    }
    at = placements + 4 * count;
  }
  EXPECT_EQ(catalogue.size(), at);
}

}  // namespace

TEST(HostileSources, EndWithADatabaseOrOneClearError) {
  const std::string oneWordDatabase = ConvertedFromAFile(kOneWord);
  ASSERT_FALSE(oneWordDatabase.empty());
  const CLongWordList longList;
  const std::vector<CBigPuzzle> bigPuzzles = BigPuzzles(2);
  const std::vector<CBigPuzzle> repeated = {OneLongWordListedOften()};
  const std::vector<CBigPuzzle> aroundTheB = {EveryWordAroundTheB()};
  const std::vector<CBigPuzzle> twoLetters = {LongWordsOfTwoLetters()};
  const auto isPuzzles = [](const std::vector<CBigPuzzle>& puzzles) {
    return [&puzzles](const std::string& output) {
      const auto records = RecordsOf(output);
      ASSERT_EQ(1u, records.size());
      ExpectPuzzleBlocks(records[0], puzzles);
    };
  };
  const std::string utf8Words = "#words\ncaf\xC3\xA9\tun caf\xC3\xA9\n";
  const std::string utf8Database = ConvertedFromAFile(utf8Words);

  // Writes `source` as words.txt and names it as the source.
  const auto file = [](std::string source) {
    return [source = std::move(source)](const CScratchDir& dir, CRunLimits&) {
      dir.Write("words.txt", source);
      return std::string("words.txt");
    };
  };
  const auto isOneWordDatabase = [&](const std::string& output) {
    EXPECT_EQ(Hex(oneWordDatabase), Hex(output));
  };

  struct Case {
    std::string_view name;
    // Prepares the source and the run; gives the source argument.
    std::function<std::string(const CScratchDir&, CRunLimits&)> arrange;
    std::string error;
    // Checks words.pdb after a successful run; null when the run must fail.
    std::function<void(const std::string&)> check;
  };
  const Case cases[] = {
      {"a program file",
       [](const CScratchDir&, CRunLimits&) { return std::string(PLEXARY_BINARY); },
       "$SOURCE:1: error: Line contains a NUL byte!\n", nullptr},
      {"a database given as its own source",
       [&](const CScratchDir& dir, CRunLimits&) {
         dir.Write("words.pdb", oneWordDatabase);
         return std::string("words.pdb");
       },
       "$SOURCE:1: error: Line contains a NUL byte!\n", nullptr},
      {"UTF-16 little-endian with its byte order mark", file(Utf16(kOneWord, false, true)),
       "$SOURCE:1: error: Line contains a NUL byte! The file is UTF-16; save it as UTF-8.\n",
       nullptr},
      {"UTF-16 little-endian without a byte order mark", file(Utf16(kOneWord, false, false)),
       "$SOURCE:1: error: Line contains a NUL byte! The file is UTF-16; save it as UTF-8.\n",
       nullptr},
      {"UTF-16 big-endian with its byte order mark", file(Utf16(kOneWord, true, true)),
       "$SOURCE:1: error: Line contains a NUL byte! The file is UTF-16; save it as UTF-8.\n",
       nullptr},
      {"an endless stream of NUL bytes",
       [](const CScratchDir&, CRunLimits&) { return std::string("/dev/zero"); },
       "$SOURCE:1: error: Line contains a NUL byte!\n", nullptr},
      {"line ends of CR only", file("#words\rdog\ta loyal pet\r"),
       "$SOURCE:1: error: Unknown directive. \"#words\\x0Ddog\\x09a\" is none of #title, #Info, "
       "#puzzle, #words.\n",
       nullptr},
      {"a single line of 10 MB", file(std::string(10'000'000, 'x')),
       "$SOURCE:1: error: Line is longer than 511 characters!\n", nullptr},
      {"a comment line of 10 MB before the words",
       file(";" + std::string(10'000'000, 'x') + "\n" + kOneWord), "", isOneWordDatabase},
      {"a million blank lines", file(BlankLines(1'000'000)),
       "$SOURCE:1000000: error: File should contain either puzzles or words!\n", nullptr},
      {"a million blank lines before the words", file(BlankLines(1'000'000) + kOneWord), "",
       isOneWordDatabase},
      {"only comments", file(CommentLines(100'000)),
       "$SOURCE:100000: error: File should contain either puzzles or words!\n", nullptr},
      // A comment is never converted, so its encoding must not change how
      // the words are read.
      {"UTF-8 words and a stray Windows-1252 comment", file("; caf\xE9\n" + utf8Words), "",
       [&](const std::string& output) { EXPECT_EQ(Hex(utf8Database), Hex(output)); }},
      // The path is the first argument as it stands: no quoting round trip
      // may turn it into the path of another file.
      {"a path with a double quote beside a file named as its start",
       [](const CScratchDir& dir, CRunLimits&) {
         dir.Write("a\"b.txt", std::string("#title \"words\"\n") + kOneWord);
         dir.Write("a", "#title \"decoy\"\n#words\ncat\ta decoy\n");
         return std::string("a\"b.txt");
       },
       "", isOneWordDatabase},
      {"a directory",
       [](const CScratchDir& dir, CRunLimits&) {
         fs::create_directory(dir.Path() / "words.txt");
         return std::string("words.txt");
       },
       "plexary: error: Couldn't find the source file! \"words.txt\" is a directory.\n", nullptr},
      {"a file nobody may read",
       [](const CScratchDir& dir, CRunLimits& limits) {
         fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
         fs::permissions(dir.Write("words.txt", kOneWord), fs::perms::none);
         // Root reads it anyway; the run then drops to an unprivileged user.
         limits.m_unprivileged = true;
         return std::string("words.txt");
       },
       "plexary: error: Couldn't find the source file! \"words.txt\" cannot be opened: Permission "
       "denied.\n",
       nullptr},
      {"a FIFO",
       [](const CScratchDir& dir, CRunLimits& limits) {
         const fs::path fifo = dir.Path() / "words.txt";
         if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
         limits.m_whileRunning = [fifo](int) { FeedFifo(fifo, kOneWord, kSeconds); };
         return std::string("words.txt");
       },
       "", isOneWordDatabase},
      {"65,535 words of one length with long texts", file(longList.m_source),
       "plexary: warning: Record 5 is 33553925 bytes long; most handhelds take records of at most "
       "65505 bytes.\n",
       [&](const std::string& output) {
         const auto records = RecordsOf(output);
         ASSERT_EQ(6u, records.size());
         EXPECT_EQ(Hex(FromHex("0100 0000 009e 0000 ffff")), Hex(records[0].substr(0, 10)));
         for (int i = 1; i <= 4; ++i)
           EXPECT_EQ(std::string(5, '\0'), records[static_cast<std::size_t>(i)]);
         EXPECT_EQ(33553925u, records[5].size());
         EXPECT_TRUE(longList.m_bucket == records[5]) << "bucket 5 differs";
       }},
      {kTooLittleMemory,
       [&](const CScratchDir& dir, CRunLimits& limits) {
         dir.Write("words.txt", longList.m_source);
         // Enough to start, too little for a bucket of 33 MB.
         limits.m_addressSpace = std::uint64_t{32} << 20;
         return std::string("words.txt");
       },
       "plexary: error: Out of memory.\n", nullptr},
      {"two 255 x 255 grids with 300 words each", file(PuzzleSource(bigPuzzles)),
       // 158 + 2 * (30 + 255 * 255 + 4 * 300)
       "plexary: warning: Record 0 is 132668 bytes long; most handhelds take records of at most "
       "65505 bytes.\n",
       [&](const std::string& output) {
         const auto records = RecordsOf(output);
         ASSERT_EQ(1u, records.size());
         ExpectPuzzleBlocks(records[0], bigPuzzles);
       }},
      // Each of these took from half a minute to minutes before a repeated
      // word was known before its search and the starts could be sorted.
      {"a grid of A with one B, one long word listed 10,000 times", file(PuzzleSource(repeated)),
       RepeatedWords(repeated[0], "words.txt"), isPuzzles(repeated)},
      {"a grid of A with one B, 16,384 words A...ABA...A", file(PuzzleSource(aroundTheB)),
       RecordWarning(158 + 30 + 255 * 255 + 4 * 16'384), isPuzzles(aroundTheB)},
      {"a grid of two letters, 65,535 long words read off it", file(PuzzleSource(twoLetters)),
       RecordWarning(158 + 30 + 255 * 255 + 4 * 65'535), isPuzzles(twoLetters)},
  };

  for (const auto& c : cases) {
    // Sanitizer builds cannot limit their address space.
    if (IsSanitizedBuild() && c.name == kTooLittleMemory) continue;
    CScratchDir dir;
    CRunLimits limits;
    limits.m_seconds = kSeconds;
    limits.m_addressSpace = kAddressSpace;
    const std::string source = c.arrange(dir, limits);
    auto expected = dir.Snapshot();

    const auto started = std::chrono::steady_clock::now();
    const CProgramResult run = RunPlexary({source}, limits);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    EXPECT_FALSE(run.m_timedOut) << c.name;
    EXPECT_EQ(c.check ? 0 : 1, run.m_status) << c.name;
    EXPECT_EQ(c.check ? kSuccess : "", FirstWordsOfSuccess(run.m_stdout)) << c.name;
    // A diagnostic names the source as the command line gave it.
    std::string error = c.error;
    if (const std::size_t at = error.find("$SOURCE"); at != std::string::npos)
      error.replace(at, 7, source);
    // Large random grids read many short words in several places; those
    // warnings are checked against the plain search elsewhere, and here
    // only their cost counts.
    EXPECT_EQ(error, WithoutPlaceWarnings(run.m_stderr)) << c.name;
    auto found = dir.Snapshot();
    if (c.check) {
      c.check(dir.Read("words.pdb"));
      expected["words.pdb"] = found["words.pdb"];
    }
    EXPECT_TRUE(expected == found) << c.name << ": the directory changed";
    std::printf("  %-50.*s %6.2f s\n", static_cast<int>(c.name.size()), c.name.data(),
                seconds.count());
  }
}

// Writes `head`, then the same comment line again and again, `total` bytes
// in all, into the FIFO at `path` for a reader that must take every byte.
// Returns false when the reader went away first: it stopped reading.
bool FeedComments(const fs::path& path, std::string_view head, std::uint64_t total) {
  int fd = -1;
  for (int waited = 0; fd < 0 && waited < kSeconds * 100; ++waited) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ::usleep(10'000);
  }
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFL, 0);
  // A reader that ends makes the write fail; the test must not end with it.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const auto writeAll = [fd](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t got = ::write(fd, bytes.data(), bytes.size());
      if (got <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(got));
    }
    return true;
  };
  std::string piece;
  while (piece.size() < 65536) piece += ";\xC3\xA9\n";
  bool kept = writeAll(head);
  for (std::uint64_t written = 0; kept && written < total; written += piece.size())
    kept = writeAll(piece);
  const timespec now{};
  siginfo_t info;
  ::sigtimedwait(&pipeSignal, &info, &now);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(fd);
  return kept;
}

// `yes ';é' | plexary /dev/stdin`: comments are never converted and never
// decide the encoding, so they are not kept, however many come; and once a
// word has called for the verdict, a stream that cannot go back keeps only
// its significant lines. Either way the memory stays the same while the
// stream goes on, here for twice the address space the run may have.
TEST(HostileSources, AnEndlessPipeOfCommentsIsReadInConstantMemory) {
  const std::uint64_t total = IsSanitizedBuild() ? std::uint64_t{32} << 20 : 2 * kAddressSpace;
  for (const std::string_view head : {"", "#words\ncaf\xC3\xA9\tun caf\xC3\xA9\n"}) {
    CScratchDir dir;
    const fs::path fifo = dir.Path() / "words.txt";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    CRunLimits limits;
    limits.m_seconds = kSeconds;
    limits.m_addressSpace = kAddressSpace;
    bool tookEveryByte = false;
    limits.m_whileRunning = [&](int processId) {
      tookEveryByte = FeedComments(fifo, head, total);
      // Stopped as Ctrl-C would stop `yes`: it is still reading.
      ::kill(processId, SIGINT);
    };
    const CProgramResult run = RunPlexary({"words.txt"}, limits);
    EXPECT_TRUE(tookEveryByte) << head;
    EXPECT_EQ(128 + SIGINT, run.m_status) << head;
    EXPECT_EQ("", run.m_stderr) << head;
    EXPECT_FALSE(run.m_timedOut) << head;
  }
}

// A pipe whose encoding stays undecided (valid UTF-8 without a byte order
// mark) is read ahead for the verdict through a spool file, not kept in
// memory: the run takes the memory its output needs, and a little, as a
// run on the same bytes in a file does. Repeated #Info lines give a tiny
// database however many come; a word list gives the database a file gives.
TEST(HostileSources, APipeUnderVerdictTakesTheMemoryOfItsOutput) {
  constexpr std::uint64_t kLittle = std::uint64_t{16} << 20;
  std::string words = "#words\n";
  for (int i = 0; i < 60000; ++i)
    words += "caf\xC3\xA9" + std::to_string(i) + "\tun caf\xC3\xA9 cr\xC3\xA8me no. " +
             std::to_string(i) + "\n";
  std::string infos;
  while (infos.size() < (std::uint64_t{40} << 20)) infos += "#Info \"caf\xC3\xA9 au lait\"\n";
  infos += kOneWord;
  std::string letters = "#words\n";
  while (letters.size() < (std::uint64_t{2} << 20)) letters += "\xC3\xA9\n";
  struct Case {
    std::string_view name;
    const std::string& source;
    std::string error;
  };
  const Case cases[] = {
      {"60,000 UTF-8 words", words, ""},
      {"40 MB of #Info lines", infos, ""},
      {"a million one-letter words", letters, "words.txt:65537: error: Too many words!\n"},
  };
  for (const Case& c : cases) {
    // The same bytes in a file: its database and its warnings.
    CScratchDir fileDir;
    fileDir.Write("words.txt", c.source);
    const CProgramResult fromFile = RunPlexary({"words.txt"});
    const std::string expected = fileDir.Read("words.pdb");
    EXPECT_EQ(c.error.empty() ? "" : c.error, c.error.empty() ? "" : fromFile.m_stderr) << c.name;

    CScratchDir dir;
    const fs::path fifo = dir.Path() / "words.txt";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    CRunLimits limits;
    limits.m_seconds = kSeconds;
    limits.m_addressSpace = (expected == "<missing>" ? 0 : expected.size()) + kLittle;
    limits.m_whileRunning = [&](int) { FeedFifo(fifo, c.source, kSeconds); };
    const CProgramResult run = RunPlexary({"words.txt"}, limits);
    EXPECT_EQ(fromFile.m_status, run.m_status) << c.name;
    EXPECT_EQ(c.error.empty() ? 0 : 1, run.m_status) << c.name;
    EXPECT_EQ(fromFile.m_stderr, run.m_stderr) << c.name;
    EXPECT_EQ(expected, dir.Read("words.pdb")) << c.name;
  }
}

// A NUL line ends the verdict, and the line is refused: the reader stops
// there, however much the pipe would still give.
TEST(HostileSources, ANulLineEndsTheReadingOfAnEndlessPipe) {
  CScratchDir dir;
  const fs::path fifo = dir.Path() / "words.txt";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  CRunLimits limits;
  limits.m_seconds = kSeconds;
  bool tookEveryByte = true;
  const std::string head = "#words\ncaf\xC3\xA9\nab" + std::string(1, '\0') + "c\n";
  limits.m_whileRunning = [&](int) {
    tookEveryByte = FeedComments(fifo, head, std::uint64_t{1} << 40);
  };
  const CProgramResult run = RunPlexary({"words.txt"}, limits);
  EXPECT_FALSE(tookEveryByte);
  EXPECT_EQ(1, run.m_status);
  EXPECT_EQ("words.txt:3: error: Line contains a NUL byte!\n", run.m_stderr);
  EXPECT_FALSE(run.m_timedOut);
}
