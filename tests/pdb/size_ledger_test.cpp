#include "pdb/size_ledger.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr std::uint64_t kLimit = kLargestRecordOffset;
// Header, two record entries and the gap: where the first of two records
// starts.
constexpr std::uint64_t kFirstOfTwo = 78 + 2 * 8 + 2;

}  // namespace

// The last record may start at the largest offset a record entry holds,
// and not one byte further.
TEST(SizeLedger, TheLastRecordStartsAtMost4GiBIn) {
  const struct {
    std::uint64_t m_lastOffset;
    bool m_fits;
  } cases[] = {{kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}};
  for (const auto& c : cases) {
    const std::uint64_t first = c.m_lastOffset - kFirstOfTwo;
    const std::uint64_t sizes[] = {first, 5};
    const auto offsets = RecordOffsets(sizes);
    ASSERT_EQ(c.m_fits, offsets.has_value()) << c.m_lastOffset;
    if (offsets) {
      EXPECT_EQ(kFirstOfTwo, (*offsets)[0]);
      EXPECT_EQ(c.m_lastOffset, (*offsets)[1]);
    }

    CSizeLedger ledger(5);
    ledger.SetRecordSize(0, first);
    ledger.SetRecordSize(1, 5);
    EXPECT_EQ(c.m_lastOffset, ledger.LastOffset());
    EXPECT_EQ(c.m_fits, ledger.FitsTheFormat()) << c.m_lastOffset;
  }
  // A last record of any size may follow: its end is the file's, which no
  // field holds.
  const std::uint64_t sizes[] = {kLimit - kFirstOfTwo, kLimit};
  EXPECT_TRUE(RecordOffsets(sizes).has_value());
}

// While records grow in any order and slots are skipped (empty buckets),
// the ledger's last offset is the one the record list would get.
TEST(SizeLedger, AgreesWithTheRecordList) {
  std::mt19937_64 random(12);
  for (int trial = 0; trial < 200; ++trial) {
    CSizeLedger ledger(5);
    std::vector<std::uint64_t> sizes;
    for (int step = 0; step < 50; ++step) {
      const std::size_t index = random() % 40;
      const std::uint64_t size = random() % (std::uint64_t{1} << (random() % 34));
      if (index >= sizes.size()) sizes.resize(index + 1, 5);
      sizes[index] = size;
      ledger.SetRecordSize(index, size);
      std::uint64_t last = 78 + 8 * sizes.size() + 2;
      for (std::size_t i = 0; i + 1 < sizes.size(); ++i) last += sizes[i];
      ASSERT_EQ(last, ledger.LastOffset()) << trial << ", step " << step;
      ASSERT_EQ(last <= kLimit, RecordOffsets(sizes).has_value()) << trial;
      ASSERT_EQ(last <= kLimit, ledger.FitsTheFormat()) << trial;
    }
  }
}
