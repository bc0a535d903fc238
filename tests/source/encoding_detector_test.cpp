#include "source/encoding_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_stream.h"
#include "source/line_reader.h"
#include "source/text_rules.h"
#include "support/bytes.h"
#include "support/memory_stream.h"

namespace {

// A stream that cannot go back, as a pipe.
class CPipeStream final : public CByteStream {
 public:
  CPipeStream(std::string bytes, std::size_t chunk) : m_bytes(std::move(bytes), chunk) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    return m_bytes.Read(buffer, capacity);
  }

 private:
  CMemoryStream m_bytes;
};

// A file that counts the bytes it hands out.
class CCountingFile final : public CByteStream {
 public:
  explicit CCountingFile(std::string bytes) : m_bytes(std::move(bytes), 65536) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    const std::size_t got = m_bytes.Read(buffer, capacity);
    m_handedOut += got;
    return got;
  }
  bool SeekTo(std::uint64_t offset) override { return m_bytes.SeekTo(offset); }
  std::size_t m_handedOut = 0;

 private:
  CMemoryStream m_bytes;
};

struct CReadBack {
  // The encoding the reader gave while handing out the first line that
  // holds a byte of 0x80 or above, and at the end.
  std::optional<CSourceEncoding> m_firstNeeded;
  CSourceEncoding m_atEnd = CSourceEncoding::kPalmLatin;
  std::vector<std::string> m_lines;
  std::vector<bool> m_skipped;  // blank or comment
};

bool HoldsHighByte(std::string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

CReadBack ReadAll(CByteStream& stream) {
  CLineReader reader(stream);
  CReadBack result;
  std::vector<char> storage(64);
  CLineFacts facts;
  while (reader.ReadLine(storage, facts)) {
    result.m_lines.emplace_back(facts.m_text.data(), facts.m_text.size());
    result.m_skipped.push_back(facts.m_blankOrComment);
    if (facts.m_blankOrComment) continue;
    // The verdict must stand before a line whose reading depends on it is
    // used; an ASCII line reads the same in both encodings.
    if (!result.m_firstNeeded && HoldsHighByte(result.m_lines.back()))
      result.m_firstNeeded = reader.Encoding();
  }
  result.m_atEnd = reader.Encoding();
  return result;
}

// The lines of `source` as the reader must give them: up to a byte 0x1A,
// without a leading byte order mark, split at LF.
std::vector<std::string> ExpectedLines(std::string source) {
  source = source.substr(0, source.find('\x1A'));
  if (source.starts_with("\xEF\xBB\xBF")) source.erase(0, 3);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < source.size()) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    lines.push_back(source.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines read back are those of the source; a blank or comment line
// that a pipe kept for the verdict comes without its text, which nothing
// converts.
void ExpectSameLines(const std::string& source, const CReadBack& read, const std::string& label) {
  const std::vector<std::string> expected = ExpectedLines(source);
  ASSERT_EQ(expected.size(), read.m_lines.size()) << label;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (read.m_skipped[i] && read.m_lines[i].empty()) {
      EXPECT_TRUE(IsBlankOrComment(expected[i])) << label << ", line " << i + 1;
    } else {
      // The reader stores the first 64 bytes of a line.
      EXPECT_EQ(expected[i].substr(0, 64), read.m_lines[i]) << label << ", line " << i + 1;
    }
  }
}

const char* Name(CSourceEncoding encoding) {
  return encoding == CSourceEncoding::kUtf8 ? "UTF-8" : "Palm Latin";
}

constexpr auto kUtf8 = CSourceEncoding::kUtf8;
constexpr auto kPalmLatin = CSourceEncoding::kPalmLatin;

struct CDetectionCase {
  const char* m_label;
  std::string m_source;
  CSourceEncoding m_expected;
};

const CDetectionCase kDetectionCases[] = {
    {"empty", "", kPalmLatin},
    {"ASCII", "#words\ndog\tA pet\n", kPalmLatin},
    {"Windows-1252", "#words\ncaf\xE9\tun caf\xE9\n", kPalmLatin},
    {"UTF-8", "#words\ncafé\tun café\n", kUtf8},
    {"UTF-8 with BOM", "\xEF\xBB\xBF#words\ncafé\n", kUtf8},
    {"BOM, then ASCII", "\xEF\xBB\xBF#words\ndog\n", kUtf8},
    {"valid UTF-8 only in its first half", "#words\ncafé\ncaf\xE9\n", kPalmLatin},
    {"BOM, then a bad sequence", "\xEF\xBB\xBF#words\ncaf\xE9\n", kUtf8},
    {"UTF-8 broken off at the end", "#words\ncafé\n\xC3", kPalmLatin},
    {"half a BOM", "\xEF\xBB#words\n", kPalmLatin},
    {"UTF-8 that 0x1A ends",
     "#words\ncafé\n\x1A"
     "caf\xE9\n",
     kUtf8},
    {"a multi-byte character behind 0x1A",
     "#words\ndog\n\x1A"
     "café\n",
     kPalmLatin},
    {"BOM behind 0x1A", "#words\n\x1A\xEF\xBB\xBF", kPalmLatin},
};

}  // namespace

TEST(EncodingDetection, JudgesTheWholeSource) {
  for (const auto& c : kDetectionCases) {
    CEncodingDetector detector;
    const std::string source = c.m_source.substr(0, c.m_source.find('\x1A'));
    detector.Feed({reinterpret_cast<const std::uint8_t*>(source.data()), source.size()});
    EXPECT_EQ(Name(c.m_expected), Name(detector.Verdict())) << c.m_label;
  }
}

std::string Repeat(std::string_view line) {
  std::string lines;
  while (lines.size() < 150 * 1024) lines += line;
  return lines;
}

// The verdict and the lines must not depend on how the bytes arrive: in
// pieces of any size, from a stream that can go back or one that cannot,
// and with the deciding byte far beyond the reader's first buffer.
TEST(EncodingDetection, ReaderGivesTheVerdictBeforeTheFirstLine) {
  const std::string ascii = Repeat("; a comment to push the rest far out\n");
  const std::string utf8 = Repeat("écrit\ten UTF-8, à la française\n");
  const std::string utf8Comments = Repeat("; écrit en UTF-8, à la française\n");
  const std::string latinComments = Repeat(
      "; \xE9"
      "crit en Windows-1252\n");
  std::vector<CDetectionCase> cases(std::begin(kDetectionCases), std::end(kDetectionCases));
  const CDetectionCase longCases[] = {
      {"long ASCII", ascii, kPalmLatin},
      {"long ASCII, then UTF-8", ascii + "#words\ncafé\n", kUtf8},
      {"long ASCII, UTF-8, long ASCII", ascii + "café\n" + ascii, kUtf8},
      {"long ASCII, UTF-8, long ASCII, Windows-1252", ascii + "café\n" + ascii + "caf\xE9\n",
       kPalmLatin},
      // Not at the start, the mark is a character like any other.
      {"long ASCII, then a BOM", ascii + "\xEF\xBB\xBF", kUtf8},
      {"long ASCII, then UTF-8 and Windows-1252", ascii + "#words\ncafé\ncaf\xE9\n", kPalmLatin},
      {"long UTF-8, then Windows-1252", utf8 + "caf\xE9\n", kPalmLatin},
      {"long UTF-8, then ASCII", utf8 + "dog\n", kUtf8},
      {"long UTF-8 that 0x1A ends",
       utf8 + "\x1A"
              "caf\xE9\n",
       kUtf8},
      {"Windows-1252, then long UTF-8", "caf\xE9\n" + utf8, kPalmLatin},
      {"BOM, then long ASCII", "\xEF\xBB\xBF" + ascii, kUtf8},
      // Comments and blank lines are never converted, so they never decide.
      {"UTF-8 in comments only", utf8Comments + "#words\ndog\n", kPalmLatin},
      {"UTF-8 comments, then a Windows-1252 word", utf8Comments + "caf\xE9\n" + utf8Comments,
       kPalmLatin},
      {"UTF-8 words, a stray Windows-1252 comment", "café\n; caf\xE9\n" + utf8 + latinComments,
       kUtf8},
      {"Windows-1252 comments around a UTF-8 word", latinComments + "café\n" + latinComments,
       kUtf8},
      {"a comment mark after blanks", "café\n \t; caf\xE9\n", kUtf8},
      {"no comment mark after blanks", "café\n \tcaf\xE9\n", kPalmLatin},
      {"a sequence broken off at a line's end", "caf\xC3\ncaf\xA9\n", kPalmLatin},
      // Nothing behind the first NUL is converted: the line is refused.
      {"UTF-8, then a NUL, then Windows-1252", "café\n" + std::string("x\0y\n", 4) + "caf\xE9\n",
       kUtf8},
      {"UTF-8, then Windows-1252 in a comment with a NUL",
       "café\n" + std::string(";\0 caf\xE9\n", 8), kUtf8},
      // Lines longer than the reader's buffer, the first to need the
      // verdict, or one that holds a NUL and is kept only in part.
      {"a long UTF-8 line first", std::string(70000, 'a') + "é\ncafé\n", kUtf8},
      {"a long line broken off in a sequence", std::string(70000, 'a') + "\xC3\ncafé\n",
       kPalmLatin},
      {"UTF-8, then a long line with a NUL, then Windows-1252",
       "café\n" + std::string("x\0", 2) + std::string(70000, 'y') + "\ncaf\xE9\n", kUtf8},
      {"long UTF-8 comments, a NUL in a comment, then Windows-1252",
       "café\n" + utf8Comments + std::string(";\0\n", 3) + "caf\xE9\n", kUtf8},
  };
  cases.insert(cases.end(), std::begin(longCases), std::end(longCases));

  for (const auto& c : cases) {
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{7}, std::size_t{100000}, CMemoryStream::kMapped}) {
      CMemoryStream file(c.m_source, chunk);
      CPipeStream pipe(c.m_source, chunk);
      for (CByteStream* stream :
           {static_cast<CByteStream*>(&file), static_cast<CByteStream*>(&pipe)}) {
        const std::string label = std::string(c.m_label) + ", chunk " + std::to_string(chunk) +
                                  (stream == &pipe ? ", pipe" : ", file");
        const CReadBack read = ReadAll(*stream);
        if (read.m_firstNeeded) {
          EXPECT_EQ(Name(c.m_expected), Name(*read.m_firstNeeded)) << label;
        }
        EXPECT_EQ(Name(c.m_expected), Name(read.m_atEnd)) << label;
        ExpectSameLines(c.m_source, read, label);
      }
    }
  }
}

// Only a byte of 0x80 or above calls for the verdict: an ASCII source, the
// most common kind, is read once however long it is, and a file is read
// ahead from that byte only, not again from its start.
TEST(EncodingDetection, ReadsAFileAgainOnlyFromItsFirstHighByte) {
  const std::string ascii = Repeat("; a comment to push the rest far out\n");
  const struct {
    const char* m_label;
    std::string m_source;
    std::size_t m_mostRead;
  } cases[] = {
      {"long ASCII", ascii, ascii.size()},
      {"long ASCII, then UTF-8", ascii + "café\n", ascii.size() + 2 * 65536},
      {"long ASCII, UTF-8, long ASCII", ascii + "café\n" + ascii,
       2 * ascii.size() + 65536 + ascii.size() + 65536},
  };
  for (const auto& c : cases) {
    CCountingFile file(c.m_source);
    const CReadBack read = ReadAll(file);
    EXPECT_EQ(ExpectedLines(c.m_source), read.m_lines) << c.m_label;
    EXPECT_LE(file.m_handedOut, c.m_mostRead) << c.m_label;
    EXPECT_GE(file.m_handedOut, c.m_source.size()) << c.m_label;
  }
}
