#include "source/palm_latin_case.h"

#include <array>
#include <cstddef>

namespace {

// The partners, as ranges of upper-case bytes and the lower-case byte of
// the first: A-Z, the accented capitals of the 0xC0 block (the
// multiplication sign at 0xD7 is left out, and sharp s at 0xDF has no
// capital here), and the three pairs among 0x80-0x9F. Z with caron, which
// Windows-1252 has at 0x8E and 0x9E, is not in Palm Latin.
struct CPartnerRange {
  std::uint8_t m_upperFirst;
  std::uint8_t m_upperLast;
  std::uint8_t m_lowerFirst;
};

constexpr CPartnerRange kPartners[] = {
    {0x41, 0x5A, 0x61},  // A-Z        a-z
    {0x8A, 0x8A, 0x9A},  // S caron    s caron
    {0x8C, 0x8C, 0x9C},  // OE         oe
    {0x9F, 0x9F, 0xFF},  // Y diaeresis y diaeresis
    {0xC0, 0xD6, 0xE0},  // A grave - O diaeresis
    {0xD8, 0xDE, 0xF8},  // O stroke - thorn
};

struct CCaseTables {
  std::array<std::uint8_t, 256> m_upper{};
  std::array<std::uint8_t, 256> m_lower{};
};

constexpr CCaseTables BuildTables() {
  CCaseTables tables;
  for (std::size_t i = 0; i < 256; ++i) {
    tables.m_upper[i] = static_cast<std::uint8_t>(i);
    tables.m_lower[i] = static_cast<std::uint8_t>(i);
  }
  for (const CPartnerRange& range : kPartners) {
    for (unsigned upper = range.m_upperFirst; upper <= range.m_upperLast; ++upper) {
      const auto lower =
          static_cast<std::uint8_t>(range.m_lowerFirst + (upper - range.m_upperFirst));
      tables.m_lower[upper] = lower;
      tables.m_upper[lower] = static_cast<std::uint8_t>(upper);
    }
  }
  return tables;
}

constexpr CCaseTables kCase = BuildTables();

}  // namespace

std::uint8_t PalmLatinUpper(std::uint8_t octet) { return kCase.m_upper[octet]; }

std::uint8_t PalmLatinLower(std::uint8_t octet) { return kCase.m_lower[octet]; }
