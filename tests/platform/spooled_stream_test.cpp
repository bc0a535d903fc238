#include "platform/spooled_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes that can be read once, front to back, in pieces: a pipe.
class CPipeLike final : public CByteStream {
 public:
  explicit CPipeLike(std::string bytes) : m_bytes(std::move(bytes)) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
    const std::size_t count = std::min({capacity, m_bytes.size() - m_next, std::size_t{7}});
    std::copy_n(m_bytes.data() + m_next, count, buffer);
    m_next += count;
    return count;
  }

 private:
  std::string m_bytes;
  std::size_t m_next = 0;
};

std::string ReadAll(CByteStream& stream, std::size_t upTo = std::string::npos) {
  std::string out;
  std::uint8_t piece[5];
  while (out.size() < upTo) {
    const std::size_t got = stream.Read(piece, std::min(sizeof piece, upTo - out.size()));
    if (got == 0) break;
    out.append(reinterpret_cast<const char*>(piece), got);
  }
  return out;
}

}  // namespace

// Wrapped after the first 4 bytes were read: it goes back to any byte read
// through it, reads what it read ahead from the spool, and the rest from
// the pipe; it cannot go back before the wrap or past what it read.
TEST(SpooledStream, GoesBackOverWhatItReadAhead) {
  const std::string bytes = "abcdefghijklmnopqrstuvwxyz0123456789";
  CPipeLike pipe(bytes);
  std::uint8_t head[4];
  ASSERT_EQ(4u, pipe.Read(head, sizeof head));
  CSpooledStream stream(pipe, 4);
  EXPECT_EQ(bytes.substr(4, 20), ReadAll(stream, 20));
  EXPECT_FALSE(stream.SeekTo(3));
  EXPECT_FALSE(stream.SeekTo(25));
  ASSERT_TRUE(stream.SeekTo(10));
  EXPECT_EQ(bytes.substr(10), ReadAll(stream));
  ASSERT_TRUE(stream.SeekTo(4));
  // Once it went back it keeps no more than it had: what it read past the
  // spool the second time is gone.
  EXPECT_EQ(bytes.substr(4, 20), ReadAll(stream));
}

// A reader that reads ahead twice goes back the first time keeping on:
// what it reads past the spool then is kept too, and it can go back over
// all of it again.
TEST(SpooledStream, GoesBackTwiceWhenToldToKeepOn) {
  const std::string bytes = "abcdefghijklmnopqrstuvwxyz0123456789";
  CPipeLike pipe(bytes);
  CSpooledStream stream(pipe, 0);
  EXPECT_EQ(bytes.substr(0, 10), ReadAll(stream, 10));
  ASSERT_TRUE(stream.GoBackTo(2));
  EXPECT_EQ(bytes.substr(2, 20), ReadAll(stream, 20));
  EXPECT_FALSE(stream.GoBackTo(23));
  ASSERT_TRUE(stream.SeekTo(2));
  EXPECT_EQ(bytes.substr(2), ReadAll(stream));
  ASSERT_TRUE(stream.SeekTo(0));
  // Then it keeps no more: what it read the third time is gone.
  EXPECT_EQ(bytes.substr(0, 22), ReadAll(stream));
}
