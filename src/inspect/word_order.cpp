#include "inspect/word_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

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

// What ComesBefore compares of each byte of a word: the letters it is
// filed under (one, or two for a joined letter), its accented character
// (0 for a plain one) and whether it is a capital. A word is compared by
// its letters first, then its accents, then its capitals, then its bytes.
struct CLetterKey {
  std::array<char32_t, 2> m_letters{};
  std::uint8_t m_count = 0;
  char32_t m_accent = 0;
  bool m_capital = false;
};

const std::array<CLetterKey, 256>& LetterKeys() {
  static const std::array<CLetterKey, 256> kKeys = [] {
    std::array<CLetterKey, 256> keys;
    for (std::size_t byte = 0; byte < keys.size(); ++byte) {
      CLetterKey& key = keys[byte];
      const char32_t c = PalmLatinToUnicode(static_cast<std::uint8_t>(byte));
      const std::u32string_view base = BaseLetters(c);
      if (!base.empty()) {
        key.m_count = static_cast<std::uint8_t>(base.size());
        for (std::size_t i = 0; i < base.size(); ++i) key.m_letters[i] = base[i];
        key.m_accent = c;
      } else {
        key.m_count = 1;
        key.m_letters[0] = c >= 'A' && c <= 'Z' ? static_cast<char32_t>(c - 'A' + 'a') : c;
      }
      key.m_capital = IsCapital(c);
    }
    return keys;
  }();
  return kKeys;
}

int Sign(bool less) { return less ? -1 : 1; }

// Below 0 when `a` comes first, 0 for the same bytes.
template <typename CWord>
int Compare(const CWord& a, const CWord& b) {
  const auto& keys = LetterKeys();
  const auto key = [&keys](char byte) -> const CLetterKey& {
    return keys[static_cast<unsigned char>(byte)];
  };
  const std::size_t lengthA = a.m_length;
  const std::size_t lengthB = b.m_length;
  // The letters, a joined letter as its two.
  for (std::size_t ia = 0, ja = 0, ib = 0, jb = 0;;) {
    if (ia == lengthA || ib == lengthB) {
      if ((ia == lengthA) != (ib == lengthB)) return Sign(ia == lengthA);
      break;
    }
    const CLetterKey& ka = key(a[ia]);
    const CLetterKey& kb = key(b[ib]);
    const char32_t la = ka.m_letters[ja];
    const char32_t lb = kb.m_letters[jb];
    if (la != lb) return Sign(la < lb);
    if (++ja == ka.m_count) ja = 0, ++ia;
    if (++jb == kb.m_count) jb = 0, ++ib;
  }
  const std::size_t shorter = std::min(lengthA, lengthB);
  for (std::size_t i = 0; i < shorter; ++i) {
    const char32_t accentA = key(a[i]).m_accent;
    const char32_t accentB = key(b[i]).m_accent;
    if (accentA != accentB) return Sign(accentA < accentB);
  }
  if (lengthA != lengthB) return Sign(lengthA < lengthB);
  for (std::size_t i = 0; i < shorter; ++i) {
    const bool capitalA = key(a[i]).m_capital;
    const bool capitalB = key(b[i]).m_capital;
    if (capitalA != capitalB) return Sign(capitalB);
  }
  for (std::size_t i = 0; i < shorter; ++i) {
    const auto byteA = static_cast<unsigned char>(a[i]);
    const auto byteB = static_cast<unsigned char>(b[i]);
    if (byteA != byteB) return Sign(byteA < byteB);
  }
  return 0;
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

bool ComesBefore(std::string_view a, std::string_view b) {
  return Compare(SpellingOf(a), SpellingOf(b)) < 0;
}

bool ComesBefore(const CSpelling& a, const CSpelling& b) { return Compare(a, b) < 0; }

std::vector<std::size_t> OrderWords(const std::vector<CSpelling>& words, CWordOrder order) {
  std::vector<std::size_t> indexes(words.size());
  std::iota(indexes.begin(), indexes.end(), std::size_t{0});
  if (order == CWordOrder::kSource) return indexes;
  // Equal words keep their places, so the order is the same on every
  // library's sort.
  std::sort(indexes.begin(), indexes.end(), [&words](std::size_t x, std::size_t y) {
    const int compared = Compare(words[x], words[y]);
    return compared < 0 || (compared == 0 && x < y);
  });
  return indexes;
}

std::vector<std::size_t> OrderWords(const std::vector<std::string>& words, CWordOrder order) {
  std::vector<CSpelling> spellings;
  spellings.reserve(words.size());
  for (const auto& word : words) spellings.push_back(SpellingOf(word));
  return OrderWords(spellings, order);
}
