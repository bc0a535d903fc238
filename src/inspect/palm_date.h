// The dates of a database header count seconds from 1 January 1904 00:00,
// the handheld's epoch.
#pragma once

#include <cstdint>
#include <string>

// "1997-11-07 01:47:25" for 0xB08823AD.
std::string FormatPalmDate(std::uint32_t seconds);
