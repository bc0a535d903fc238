// The promise of plexary-inspect --source as a property: what plexary
// wrote, written back as a source and converted without options, is the
// same file byte for byte, in either character set. (The nothing-lost
// generator's cases are held to it in tests/app/nothing_lost_test.cpp.)
#include "inspect/source_round_trip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/scratch_dir.h"

TEST(InspectSourceRoundTrip, EveryExampleComesBackInBothCharacterSets) {
  for (const auto& example : ExampleSources()) {
    SCOPED_TRACE(example.filename().string());
    const std::string source = ReadFileBytes(example);
    for (const char* options : {"", "-wu", "-wl", "-rSM."}) {
      SCOPED_TRACE(options);
      const auto file = ConvertInProcess(source, options);
      ASSERT_TRUE(file.has_value());
      for (const auto charset : {CSourceCharset::kUtf8, CSourceCharset::kPalmLatin})
        EXPECT_FALSE(ExpectSourceRoundTrip(*file, charset).m_refused);
    }
  }
}

// Each seed of the conversion fuzzer is its options on the first line and
// the source behind; the seeds that convert must come back.
TEST(InspectSourceRoundTrip, EveryConvertingFuzzSeedComesBack) {
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(ProjectFile("fuzz/corpus/convert")))
    seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  std::vector<std::string> converted;
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.filename().string());
    const std::string input = ReadFileBytes(seed);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string options = input.substr(0, lineEnd);
    const std::string source = lineEnd < input.size() ? input.substr(lineEnd + 1) : "";
    const auto file = ConvertInProcess(source, options);
    if (!file) continue;
    converted.push_back(seed.filename().string());
    const CSourceRoundTrip trip = ExpectSourceRoundTrip(*file);
    EXPECT_FALSE(trip.m_refused) << trip.m_refusal;
  }
  // A guard on the test itself: the seeds are found and converted.
  for (const char* name : {"animals", "utf8-bom", "wildlife-upper"})
    EXPECT_NE(converted.end(), std::find(converted.begin(), converted.end(), name)) << name;
}
