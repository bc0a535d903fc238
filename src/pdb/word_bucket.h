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
#include <memory>
#include <string_view>

#include "pdb/record.h"

inline constexpr std::size_t kEmptyBucketSize = 5;

// A bucket without entries.
std::unique_ptr<CRecord> EmptyBucket();

// Adds an entry to `bucket`, whose count must stay below 65,536.
void AppendBucketEntry(CRecord& bucket, std::string_view word, std::string_view text);
