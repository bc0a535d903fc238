// The case partners of Palm Latin (source/palm_latin.h): the letters whose
// other case the handheld can also show, such as e acute and E acute, or
// the ligature oe and OE. A letter whose partner Palm Latin lacks (sharp
// s, f with hook, the micro sign) has none and keeps its case, as does
// every byte that is no letter.
#pragma once

#include <cstdint>

// The upper-case partner of the Palm Latin letter `octet`, or `octet`.
std::uint8_t PalmLatinUpper(std::uint8_t octet);

// The lower-case partner of the Palm Latin letter `octet`, or `octet`.
std::uint8_t PalmLatinLower(std::uint8_t octet);
