#include "pdb/output_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Keeps every piece it is handed, and where in the output it started.
class CPieceSink final : public CByteSink {
 public:
  void Put(std::span<const std::uint8_t> bytes) override {
    m_starts.push_back(m_bytes.size());
    m_bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string m_bytes;
  std::vector<std::size_t> m_starts;
};

// Something to put: the bytes a step of the writer adds, `size` of them,
// and the slack a fixed-size copy would write past them.
struct CStep {
  enum class CKind { kReserve, kPut } m_kind;
  std::size_t m_size;
  std::size_t m_slack;
};

std::string Pattern(std::size_t size, std::size_t seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((seed * 131 + i * 7) % 251);
  return bytes;
}

}  // namespace

// Whatever mix of small reservations, small pieces and pieces larger than
// half the buffer comes, the sink gets the bytes in order, none twice, no
// slack among them. A large piece goes out in one write of its own; every
// other write ends at a multiple of kAlignment from the start, but for
// the last and one that makes way for a large piece.
TEST(OutputBuffer, PutsEveryByteInOrderInAlignedWrites) {
  using CKind = CStep::CKind;
  constexpr std::size_t kAlignment = COutputBuffer::kAlignment;
  const std::vector<std::vector<CStep>> runs = {
      // Fills that end a byte short of, at and a byte past a buffer's end.
      {{CKind::kReserve, COutputBuffer::kMostReserved, 0},
       {CKind::kReserve, COutputBuffer::kMostReserved - 1, 1},
       {CKind::kReserve, kAlignment + 1, 80},
       {CKind::kReserve, 1, 0}},
      // Large pieces: when the buffer is empty, after a byte, of an exact
      // multiple of the alignment; and a full buffer after them.
      {{CKind::kPut, COutputBuffer::kCapacity / 2, 0},
       {CKind::kPut, 3 * kAlignment, 0},
       {CKind::kReserve, 1, 0},
       {CKind::kPut, 2 * kAlignment - 1, 0},
       {CKind::kPut, COutputBuffer::kCapacity + 5, 0},
       {CKind::kReserve, COutputBuffer::kMostReserved, 0},
       {CKind::kReserve, COutputBuffer::kMostReserved, 0},
       {CKind::kReserve, 3, 0}},
      // A large piece after a nearly full buffer, and after a buffer
      // filled to its last byte.
      {{CKind::kReserve, COutputBuffer::kMostReserved, 0},
       {CKind::kReserve, kAlignment - 7, 0},
       {CKind::kPut, COutputBuffer::kCapacity, 0},
       {CKind::kPut, 10, 0}},
      {{CKind::kReserve, COutputBuffer::kMostReserved, 0},
       {CKind::kReserve, kAlignment, 0},
       {CKind::kPut, COutputBuffer::kCapacity / 2, 0}},
      // A piece of exactly half the buffer is a large one, amid a few bytes.
      {{CKind::kReserve, 10, 0},
       {CKind::kPut, COutputBuffer::kCapacity / 2, 0},
       {CKind::kReserve, 10, 0}},
  };
  std::vector<std::vector<CStep>> all = runs;
  // And many random mixes, as the records of a database give them.
  std::mt19937 random(7);
  for (int run = 0; run < 20; ++run) {
    std::vector<CStep> steps;
    for (int i = 0; i < 200; ++i) {
      const auto pick = random() % 10;
      if (pick < 6) {
        steps.push_back({CKind::kReserve, 1 + random() % 600, random() % 2 * 80});
      } else if (pick < 8) {
        steps.push_back({CKind::kReserve, 1 + random() % COutputBuffer::kMostReserved, 0});
      } else if (pick == 8) {
        steps.push_back({CKind::kPut, 1 + random() % 5000, 0});
      } else {
        steps.push_back({CKind::kPut, COutputBuffer::kCapacity / 2 + random() % 600000, 0});
      }
    }
    all.push_back(std::move(steps));
  }

  for (std::size_t r = 0; r < all.size(); ++r) {
    CPieceSink sink;
    std::string expected;
    // Where each large piece starts in the output, and its size.
    std::map<std::size_t, std::size_t> large;
    {
      COutputBuffer out(sink);
      for (std::size_t i = 0; i < all[r].size(); ++i) {
        const CStep& step = all[r][i];
        const std::string bytes = Pattern(step.m_size, i);
        if (step.m_kind == CKind::kReserve) {
          std::uint8_t* at = out.Reserve(step.m_size, step.m_slack);
          // The slack may be written over, and must not come out.
          for (std::size_t j = 0; j < step.m_size + step.m_slack; ++j) at[j] = 0xEE;
          std::copy(bytes.begin(), bytes.end(), at);
        } else {
          if (step.m_size >= COutputBuffer::kCapacity / 2) large[expected.size()] = step.m_size;
          out.Put({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        }
        expected += bytes;
        ASSERT_EQ(expected.size(), out.Written()) << "run " << r << ", step " << i;
      }
      out.Flush();
    }
    ASSERT_EQ(expected.size(), sink.m_bytes.size()) << "run " << r;
    EXPECT_TRUE(expected == sink.m_bytes) << "run " << r;
    // Every large piece is a write of its own.
    for (const auto& [start, size] : large) {
      EXPECT_NE(sink.m_starts.end(), std::find(sink.m_starts.begin(), sink.m_starts.end(), start))
          << "run " << r << ": the piece at " << start << " was copied";
    }
    for (std::size_t i = 0; i + 1 < sink.m_starts.size(); ++i) {
      const std::size_t start = sink.m_starts[i];
      const std::size_t end = sink.m_starts[i + 1];
      if (const auto piece = large.find(start); piece != large.end()) {
        EXPECT_EQ(piece->second, end - start) << "run " << r << ", write " << i;
      } else if (!large.contains(end)) {
        EXPECT_EQ(0u, end % kAlignment) << "run " << r << ", write " << i;
      }
    }
  }
}
