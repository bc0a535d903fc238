/*
 * Writes a bucket's count high byte first: 258 entries give 1, 2, 0, 0.
 */
#include "pdb/word_bucket.h"

void WriteBucketHeader(COutputBuffer& out, std::size_t count) {
  std::uint8_t* header = out.Reserve(kBucketHeaderSize);
  header[0] = static_cast<std::uint8_t>(count >> 8);
  header[1] = static_cast<std::uint8_t>(count & 0xFF);
  header[2] = 0;
  header[3] = 0;
}
