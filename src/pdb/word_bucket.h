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
#include <string_view>

#include "pdb/output_buffer.h"

inline constexpr std::size_t kBucketHeaderSize = 4;
inline constexpr std::size_t kEmptyBucketSize = kBucketHeaderSize + 1;

// The bytes an entry of `wordLength` and `textLength` takes.
constexpr std::size_t BucketEntrySize(std::size_t wordLength, std::size_t textLength) {
  return wordLength + textLength + 2;
}

// The header of a bucket of `count` entries, which must be below 65,536.
void WriteBucketHeader(COutputBuffer& out, std::size_t count);

// An entry, put at `entry`; gives the byte behind it. Inline, as it runs
// for every word of the source.
inline std::uint8_t* PutBucketEntry(std::uint8_t* entry, std::string_view word,
                                    std::string_view text) {
  if (!word.empty()) std::memcpy(entry, word.data(), word.size());
  entry[word.size()] = 0;
  entry += word.size() + 1;
  if (!text.empty()) std::memcpy(entry, text.data(), text.size());
  entry[text.size()] = 0;
  return entry + text.size() + 1;
}

// The end mark behind the last entry.
inline void WriteBucketEnd(COutputBuffer& out) { *out.Reserve(1) = 0; }
