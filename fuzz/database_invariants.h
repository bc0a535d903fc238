// What every database that DecodeDatabase accepts must satisfy, checked
// again on the raw bytes and on the decoded values. The fuzzers hold both
// sides to it: a conversion that succeeds must write such a file, and the
// decoder must never accept a file that breaks it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "inspect/decoded_database.h"

// The first broken invariant of `file`, decoded as `database`, in plain
// words; "" when all hold:
//   - the header's record count and the record entries agree with the file
//     size: the records start right after the list and its 2-byte gap, lie
//     back to back in index order, carry their index as unique ID, and the
//     last one ends at the end of the file;
//   - record 0 begins 01 00 00 00 00 9E, and its puzzle and word counts are
//     the number of puzzle blocks and of bucket entries;
//   - the puzzle blocks fill record 0 exactly, and every placement lies
//     inside its grid;
//   - records 1 to the last are all word buckets: bucket N holds words of N
//     bytes, as many as its entry count says, and its size is what its
//     entries need; the last bucket is not empty.
std::string FindBrokenInvariant(std::span<const std::uint8_t> file,
                                const CDecodedDatabase& database);
