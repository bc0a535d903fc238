// A word bucket record: all words of one length (bucket N, N bytes each).
// Numbers big-endian:
//   offset  size  field
//        0     2  entry count
//        2     2  zero
//        4     .  entries: the N bytes of the word, 0x00, the text, 0x00
//     last     1  end mark 0x00, where a reader expects the next entry
// A length no word has still gets its bucket, an empty one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "pdb/record.h"

inline constexpr std::size_t kEmptyBucketSize = 5;

// A bucket without entries.
std::unique_ptr<CRecord> EmptyBucket();

// Adds an entry to `bucket`, whose count must stay below 65,536. Inline, as
// it runs for every word line of the source.
inline void AppendBucketEntry(CRecord& bucket, std::string_view word, std::string_view text) {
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
