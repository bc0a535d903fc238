// The buffer every output of plexary-inspect goes through: whatever the
// sizes of the pieces, the sink gets every byte once, in order, in
// pieces no larger than the buffer unless one piece alone is.
#include "inspect/text_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_random.h"

namespace {

class CRecordingSink final : public CTextSink {
 public:
  void Take(std::string_view text) override {
    m_text += text;
    m_pieces.push_back(text.size());
  }
  std::string m_text;
  std::vector<std::size_t> m_pieces;
};

TEST(TextOutput, HandsOverEveryByteInOrderInPiecesTheBufferHolds) {
  constexpr std::size_t kFull = CTextOutput::kCapacity;
  struct CCase {
    const char* m_name;
    std::vector<std::size_t> m_sizes;  // of the pieces put, 0 for one char
  };
  const CCase cases[] = {
      {"nothing", {}},
      {"single characters past a buffer", std::vector<std::size_t>(kFull + 3, 0)},
      {"a buffer exactly", {kFull}},
      {"one byte short, then two", {kFull - 1, 2}},
      {"a piece larger than the buffer after a little", {5, 3 * kFull + 7, 1}},
      {"filled to the last byte, then a character", {kFull - 10, 10, 0, 4}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.m_name);
    CRecordingSink sink;
    std::string expected;
    {
      CTextOutput out(sink);
      char next = 'a';
      for (const std::size_t size : c.m_sizes) {
        if (size == 0) {
          out += next;
          expected += next;
        } else {
          const std::string piece(size, next);
          out += piece;
          expected += piece;
        }
        next = next == 'z' ? 'a' : static_cast<char>(next + 1);
      }
      out.Flush();
    }
    EXPECT_EQ(expected, sink.m_text);
    for (const std::size_t piece : sink.m_pieces) {
      EXPECT_NE(0u, piece);
      // Larger only for a piece put whole, which goes out as it lies.
      if (piece > kFull) {
        EXPECT_NE(c.m_sizes.end(), std::find(c.m_sizes.begin(), c.m_sizes.end(), piece));
      }
    }
  }
}

TEST(TextOutput, NumbersAndPiecesOfRandomSizesComeOutAsPut) {
  CTestRandom random(20260104);
  CRecordingSink sink;
  std::string expected;
  {
    CTextOutput out(sink);
    for (int i = 0; i < 20000; ++i) {
      if (random.Between(0, 3) == 0) {
        const auto value = static_cast<std::size_t>(random.Between(0, 1 << 30));
        out.Number(value);
        expected += std::to_string(value);
      } else {
        const std::string piece(static_cast<std::size_t>(random.Between(0, 300)),
                                static_cast<char>('A' + i % 26));
        out += piece;
        expected += piece;
      }
    }
    out.Number(static_cast<std::size_t>(-1));
    expected += std::to_string(static_cast<std::size_t>(-1));
    out.Flush();
  }
  EXPECT_EQ(expected, sink.m_text);
  EXPECT_GT(sink.m_pieces.size(), 1u);
}

}  // namespace
