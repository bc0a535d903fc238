// The one look at a whole mapped source before its lines are read: most
// sources hold none of the bytes that change how lines are read (a NUL,
// the end-of-file byte 0x1A, a byte of 0x80 or above), and a single pass
// that says so costs less than a search for each of them.
#pragma once

#include <cstddef>
#include <cstdint>

// How many bytes at the front of `bytes` are ASCII other than NUL and
// 0x1A. Uses the widest vectors the machine offers.
std::size_t CountLeadingOrdinaryAscii(const std::uint8_t* bytes, std::size_t size);

// The same, in plain C++ eight bytes a step, for machines without wide
// vectors; given here so that both ways can be compared.
std::size_t CountLeadingOrdinaryAsciiPortably(const std::uint8_t* bytes, std::size_t size);
