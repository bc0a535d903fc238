#include "inspect/word_order.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>

#include "source/palm_latin.h"

namespace {

// The letters a character of Palm Latin is filed under, for the few that
// are not plain ASCII letters; empty for any other character.
std::u32string_view BaseLetters(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
    // À to ÿ, by position from U+00C0; capitals and small letters share it.
    static constexpr std::u32string_view kLatin1[32] = {
        U"a", U"a", U"a", U"a", U"a", U"a", U"ae", U"c", U"e",  U"e", U"e",
        U"e", U"i", U"i", U"i", U"i", U"d", U"n",  U"o", U"o",  U"o", U"o",
        U"o", U"",  U"o", U"u", U"u", U"u", U"u",  U"y", U"th", U"ss"};
    if (c == 0xFF) return U"y";
    return kLatin1[(c - 0xC0) % 32];
  }
  switch (c) {
    case 0x152:
    case 0x153:
      return U"oe";
    case 0x160:
    case 0x161:
      return U"s";
    case 0x178:
      return U"y";
    case 0x192:
      return U"f";
    default:
      return U"";
  }
}

bool IsCapital(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7 && c != 0xDF) ||
         c == 0x152 || c == 0x160 || c == 0x178;
}

// What ComesBefore compares, most significant first.
struct CSortKey {
  std::u32string m_letters;
  std::vector<char32_t> m_accents;  // 0 for a plain letter
  std::vector<bool> m_capitals;
  std::string m_bytes;
};

bool Before(const CSortKey& a, const CSortKey& b) {
  return std::tie(a.m_letters, a.m_accents, a.m_capitals, a.m_bytes) <
         std::tie(b.m_letters, b.m_accents, b.m_capitals, b.m_bytes);
}

CSortKey SortKey(std::string_view word) {
  CSortKey key;
  key.m_bytes = word;
  for (char byte : word) {
    const char32_t c = PalmLatinToUnicode(static_cast<std::uint8_t>(byte));
    const std::u32string_view base = BaseLetters(c);
    if (!base.empty()) {
      key.m_letters += base;
      key.m_accents.push_back(c);
    } else {
      key.m_letters += c >= 'A' && c <= 'Z' ? static_cast<char32_t>(c - 'A' + 'a') : c;
      key.m_accents.push_back(0);
    }
    key.m_capitals.push_back(IsCapital(c));
  }
  return key;
}

}  // namespace

std::optional<CWordOrder> ParseWordOrder(std::string_view name) {
  if (name == "alphabetical") return CWordOrder::kAlphabetical;
  if (name == "source") return CWordOrder::kSource;
  return std::nullopt;
}

bool IsLetterOrDigit(char byte) {
  const char32_t c = PalmLatinToUnicode(static_cast<std::uint8_t>(byte));
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         !BaseLetters(c).empty();
}

bool ComesBefore(std::string_view a, std::string_view b) { return Before(SortKey(a), SortKey(b)); }

std::vector<std::size_t> OrderWords(const std::vector<std::string>& words, CWordOrder order) {
  std::vector<std::size_t> indexes(words.size());
  std::iota(indexes.begin(), indexes.end(), std::size_t{0});
  if (order == CWordOrder::kSource) return indexes;
  std::vector<CSortKey> keys;
  keys.reserve(words.size());
  for (const auto& word : words) keys.push_back(SortKey(word));
  // Equal words keep their places, so the order is the same on every
  // library's sort.
  std::sort(indexes.begin(), indexes.end(), [&keys](std::size_t x, std::size_t y) {
    if (Before(keys[x], keys[y])) return true;
    return !Before(keys[y], keys[x]) && x < y;
  });
  return indexes;
}
