/*
 * Runs the converter inside the test process and turns what it did into values a test can compare.
 * Convert and ConvertInMemory first write the source into the scratch directory, while
 * ConvertPathInMemory starts from a path as given. Both ways of running quote the path into a
 * command line, run it, and then hand the console to TakeShown, which fills the result. RecordsOf
 * and RecordOf take finished database bytes apart through the big-endian count and offsets near
 * their front.
 */
#include "support/conversion.h"

#include <gtest/gtest.h>

#include "app/converter.h"
#include "support/recording_console.h"
#include "support/scratch_dir.h"

namespace {

constexpr std::string_view kSuccessWords = "Plexary: Completed successfully!";

// Has to follow Run, since it copies what the console has recorded by then. Of several success
// lines the last stays in m_outcome.
void TakeShown(const CRecordingConsole& console, CConversion& result) {
  for (const std::string& shown : console.m_shown) {
    if (shown.starts_with(kSuccessWords)) result.m_outcome = shown;
    result.m_shown.push_back(FirstWordsOfSuccess(shown));
  }
}

}  // namespace

CConversion Convert(const CScratchDir& dir, const std::string& source, const std::string& options,
                    const std::string& fileName) {
  dir.Write(fileName, source);
  CRecordingConsole console;
  CConverter converter(console);
  CConversion result;
  const std::string commandLine = "\"" + fileName + "\"" + (options.empty() ? "" : " " + options);
  result.m_status = converter.Run(commandLine.c_str());
  TakeShown(console, result);
  return result;
}

CMemoryConversion ConvertInMemory(const CScratchDir& dir, const std::string& source,
                                  const std::string& options, const std::string& fileName) {
  dir.Write(fileName, source);
  return ConvertPathInMemory(fileName, options);
}

CMemoryConversion ConvertPathInMemory(const std::string& path, const std::string& options) {
  CRecordingConsole console;
  CMemoryConversion result;
  CConverter converter(console, result.m_output);
  const std::string commandLine = "\"" + path + "\"" + (options.empty() ? "" : " " + options);
  result.m_status = converter.Run(commandLine.c_str());
  TakeShown(console, result);
  return result;
}

void ExpectRefusals(const std::vector<CRefusal>& cases) {
  for (const auto& c : cases) {
    CScratchDir dir;
    const CMemoryConversion run = ConvertInMemory(dir, c.m_source);
    EXPECT_EQ(1, run.m_status) << c.m_name;
    // The first text and the later ones form one list, so an extra, missing or reordered text
    // fails the case too.
    std::vector<std::string> shown{c.m_shown};
    shown.insert(shown.end(), c.m_more.begin(), c.m_more.end());
    EXPECT_EQ(shown, run.m_shown) << c.m_name;
    EXPECT_TRUE(run.m_output.m_files.empty())
        << c.m_name << ": a refused source must write nothing";
    EXPECT_EQ(std::vector<std::string>{"source.txt"}, dir.List())
        << c.m_name << ": a refused source must leave the directory as it was";
  }
}

std::vector<std::string> RecordsOf(const std::string& file) {
  const auto byte = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(file.at(at)));
  };
  std::vector<std::string> records;
  // Bytes 76 and 77 hold the count, high byte first: 1 and 2 mean 258 records.
  for (std::size_t i = 0; i < (byte(76) << 8 | byte(77)); ++i) records.push_back(RecordOf(file, i));
  return records;
}

std::string RecordOf(const std::string& file, std::size_t index) {
  const auto byte = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(file.at(at)));
  };
  const auto u32 = [&](std::size_t at) {
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
  };
  const std::size_t count = byte(76) << 8 | byte(77);
  // Entries are eight bytes long from offset 78 on, so record 2 has its offset at 94. A record
  // ends where the next one begins, the last at the end of the file.
  const std::size_t begin = u32(78 + 8 * index);
  const std::size_t end = index + 1 < count ? u32(78 + 8 * (index + 1)) : file.size();
  return file.substr(begin, end - begin);
}

std::string FirstWordsOfSuccess(std::string text) {
  if (!text.starts_with(kSuccessWords)) return text;
  // Has to be noted before the resize cuts the line end off.
  const bool lineEnd = text.ends_with('\n');
  text.resize(kSuccessWords.size());
  if (lineEnd) text.push_back('\n');
  return text;
}
