#include "pdb/word_bucket.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<CRecord> EmptyBucket() {
  auto bucket = std::make_unique<CRecord>();
  std::fill_n(bucket->Extend(kEmptyBucketSize), kEmptyBucketSize, 0);
  return bucket;
}

void AppendBucketEntry(CRecord& bucket, std::string_view word, std::string_view text) {
  // The entry takes the end mark's place and a new end mark follows it.
  // One piece for the whole entry: this runs for every word of the source.
  bucket.Shrink(1);
  std::uint8_t* out = bucket.Extend(word.size() + text.size() + 3);
  if (!word.empty()) std::memcpy(out, word.data(), word.size());
  out[word.size()] = 0;
  out += word.size() + 1;
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
  out[text.size() + 1] = 0;
  const auto count = static_cast<std::uint16_t>(((bucket.Front(0) << 8) | bucket.Front(1)) + 1);
  bucket.Front(0) = static_cast<std::uint8_t>(count >> 8);
  bucket.Front(1) = static_cast<std::uint8_t>(count & 0xFF);
}
