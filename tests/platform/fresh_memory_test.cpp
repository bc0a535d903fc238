#include "platform/fresh_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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
