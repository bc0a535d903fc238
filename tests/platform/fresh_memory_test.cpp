#include "platform/fresh_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// Asking for the pages of a block, whole or in part, fresh or written,
// must leave every byte as it was: the advice only maps pages, and the
// ends of a range that are not whole pages are left out.
TEST(FreshMemory, PrefaultingChangesNoByte) {
  constexpr std::size_t kSize = 3 * 1024 * 1024 + 123;
  const auto block = std::make_unique<std::uint8_t[]>(kSize);
  for (std::size_t i = 0; i < kSize; ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 1);
  struct Range {
    std::size_t m_from, m_size;
  };
  for (const Range& r : {Range{0, kSize}, Range{1, kSize - 1}, Range{4095, 70000}, Range{17, 0},
                         Range{100, 10}, Range{kSize - 65536, 65536}})
    PrefaultForWriting(block.get() + r.m_from, r.m_size);
  for (std::size_t i = 0; i < kSize; ++i)
    ASSERT_EQ(static_cast<std::uint8_t>(i * 7 + 1), block[i]) << "byte " << i;

  // A fresh block, asked for before it is written, takes what is written.
  const auto fresh = std::make_unique_for_overwrite<std::uint8_t[]>(kSize);
  PrefaultForWriting(fresh.get(), kSize);
  for (std::size_t i = 0; i < kSize; ++i) fresh[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 0; i < kSize; ++i) ASSERT_EQ(static_cast<std::uint8_t>(i), fresh[i]);
}

// A large block keeps what is written anywhere in it, reads zeros past its
// end, and goes with its owner when moved, each block its own.
TEST(FreshMemory, LargeBlocksHoldWhatIsWrittenAndReadZerosPast) {
  std::vector<CLargeBlock> blocks(3);
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (std::size_t i = 0; i < CLargeBlock::kSize; i += 4093)
      blocks[b].Data()[i] = static_cast<char>(b * 31 + i);
  CLargeBlock moved = std::move(blocks[1]);
  EXPECT_EQ(nullptr, blocks[1].Data());
  blocks.push_back(std::move(moved));
  for (const std::size_t b : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
    const std::size_t was = b == 3 ? 1 : b;
    for (std::size_t i = 0; i < CLargeBlock::kSize; i += 4093)
      ASSERT_EQ(static_cast<char>(was * 31 + i), blocks[b].Data()[i]) << "block " << b;
    for (std::size_t i = 0; i < CLargeBlock::kReadablePast; ++i)
      ASSERT_EQ(0, blocks[b].Data()[CLargeBlock::kSize + i]) << "block " << b << ", past " << i;
  }
}
