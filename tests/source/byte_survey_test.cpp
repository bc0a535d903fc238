#include "source/byte_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::size_t CountByHand(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::size_t count = 0;
  while (from + count < bytes.size()) {
    const std::uint8_t byte = bytes[from + count];
    if (byte == 0 || byte == 0x1A || byte >= 0x80) break;
    ++count;
  }
  return count;
}

}  // namespace

// Both ways must stop at the first NUL, 0x1A or high byte wherever it lies
// in a step of 128 or 8 bytes, and not at the bytes next to those (0x01,
// 0x19, 0x1B, 0x7F, and 0x9A, which is 0x1A with its high bit set, must
// stop it for being high). Few such bytes in long buffers, so that the
// first one mostly lies many steps in; every start within a vector too.
TEST(ByteSurvey, StopsAtTheFirstByteTheReaderLooksFor) {
  const std::uint8_t notable[] = {0x00, 0x1A, 0x80, 0xFF, 0x9A, 0x01, 0x19, 0x1B, 0x7F, 0x20};
  std::uint32_t state = 2024;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (int n = 0; n < 4000; ++n) {
    std::vector<std::uint8_t> bytes(next() % 700, 'a');
    const unsigned sparse = 1 + next() % 400;
    for (std::uint8_t& byte : bytes)
      if (next() % sparse == 0) byte = notable[next() % sizeof notable];
    const std::size_t from =
        bytes.empty() ? 0 : next() % (1 + std::min<std::size_t>(bytes.size(), 40));
    const std::size_t expected = CountByHand(bytes, from);
    ASSERT_EQ(expected, CountLeadingOrdinaryAscii(bytes.data() + from, bytes.size() - from))
        << "case " << n;
    ASSERT_EQ(expected, CountLeadingOrdinaryAsciiPortably(bytes.data() + from, bytes.size() - from))
        << "case " << n;
  }
}
