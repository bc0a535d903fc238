/*
 * Finds a word inside another by looking up stretches of text in a hash index of the words and
 * their reverses. PrefixHashes lets FindInsideByStretches work out the hash of a stretch in
 * constant time, and CStretchIndex::Find compares the letters as well, so two texts sharing a hash
 * cost time but give no false match. ComparesByStretches estimates beforehand whether the number
 * of lookups is worth it.
 */
#include "generate/word_windows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Below this many letters the automaton, which the grid needs anyway, is
// the cheaper way.
constexpr std::size_t kManyLetters = std::size_t{1} << 20;
// Stretches looked up a letter at most, for the stretches to be cheaper.
constexpr std::size_t kStretchesALetter = 4;

constexpr std::uint64_t kBase = 0x100000001B3ULL;

// The hash of each prefix of `text`: prefix[k] covers its first k letters.
void PrefixHashes(std::string_view text, std::vector<std::uint64_t>& prefix) {
  prefix.assign(text.size() + 1, 0);
  // The same recurrence as CStretchIndex::HashOf, and the two must stay alike or no stretch would
  // be found. The + 1 makes a zero byte count: a text of one such byte hashes to 1, not to 0 like
  // the empty text.
  for (std::size_t i = 0; i < text.size(); ++i)
    prefix[i + 1] = prefix[i] * kBase + static_cast<std::uint8_t>(text[i]) + 1;
}

// The words, forwards and backwards, by the hash of their letters.
class CStretchIndex {
 public:
  explicit CStretchIndex(std::span<const std::string> words) : m_words(words) {
    // Each word takes two slots out of at least four, so the table is at most half full and the
    // probes end without it ever growing: 5 words need 20, get 32 and fill 10.
    std::size_t slots = 16;
    while (slots < 4 * words.size()) slots *= 2;
    m_slots.assign(slots, CSlot{});
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string backwards(words[i].rbegin(), words[i].rend());
      m_reversed.push_back(backwards);
      Insert(HashOf(words[i]), static_cast<std::uint32_t>(2 * i));
      Insert(HashOf(backwards), static_cast<std::uint32_t>(2 * i + 1));
    }
  }

  // The lowest pattern (2i word i, 2i + 1 its reverse) but those of word
  // `passedOver` whose letters are `stretch` with hash `hash`, or none.
  std::optional<std::uint32_t> Find(std::string_view stretch, std::uint64_t hash,
                                    std::size_t passedOver) const {
    std::optional<std::uint32_t> lowest;
    // The probe runs on to the first free slot instead of stopping at a match, because the same
    // letters can be stored more than once: a palindrome is both 2i and 2i + 1.
    for (std::size_t at = SlotOf(hash); m_slots[at].m_used; at = (at + 1) & (m_slots.size() - 1)) {
      const CSlot& slot = m_slots[at];
      if (slot.m_hash == hash && slot.m_pattern / 2 != passedOver &&
          Pattern(slot.m_pattern) == stretch && (!lowest || slot.m_pattern < *lowest))
        lowest = slot.m_pattern;
    }
    return lowest;
  }

  static std::uint64_t HashOf(std::string_view text) {
    std::uint64_t hash = 0;
    for (const char c : text) hash = hash * kBase + static_cast<std::uint8_t>(c) + 1;
    return hash;
  }

 private:
  struct CSlot {
    bool m_used = false;
    std::uint32_t m_pattern = 0;
    std::uint64_t m_hash = 0;
  };
  // The view points into the caller's words or into m_reversed, so the caller's words must outlive
  // the index.
  std::string_view Pattern(std::uint32_t pattern) const {
    return pattern % 2 == 0 ? std::string_view(m_words[pattern / 2]) : m_reversed[pattern / 2];
  }
  std::size_t SlotOf(std::uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 20) & (m_slots.size() - 1);
  }
  void Insert(std::uint64_t hash, std::uint32_t pattern) {
    std::size_t at = SlotOf(hash);
    while (m_slots[at].m_used) at = (at + 1) & (m_slots.size() - 1);
    m_slots[at] = {true, pattern, hash};
  }

  std::span<const std::string> m_words;
  std::vector<std::string> m_reversed;
  std::vector<CSlot> m_slots;
};

// The distinct lengths, ascending. Both callers rely on the order: one stops at the first length
// too long, the other walks backwards to try the longest first.
std::vector<std::size_t> LengthsOf(std::span<const std::string> words) {
  std::vector<std::size_t> lengths;
  for (const std::string& word : words) lengths.push_back(word.size());
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  return lengths;
}

}  // namespace

bool ComparesByStretches(std::span<const std::string> words) {
  std::size_t letters = 0;
  for (const std::string& word : words) letters += word.size();
  if (letters < kManyLetters) return false;
  const std::vector<std::size_t> lengths = LengthsOf(words);
  std::size_t stretches = 0;
  for (const std::string& word : words) {
    for (const std::size_t length : lengths) {
      if (length > word.size()) break;
      // A word of 10 letters with lengths 4 and 10 in the list adds 7 + 1 = 8 stretches.
      stretches += word.size() - length + 1;
    }
  }
  return stretches <= kStretchesALetter * letters;
}

std::optional<CInsideWord> FindInsideByStretches(std::span<const std::string> words) {
  const CStretchIndex index(words);
  const std::vector<std::size_t> lengths = LengthsOf(words);
  std::vector<std::uint64_t> prefix;
  // powers[k] is kBase to the k, modulo 2^64; it is extended as longer words come up and kept
  // between words.
  std::vector<std::uint64_t> powers(1, 1);
  for (std::size_t outer = 0; outer < words.size(); ++outer) {
    const std::string_view text = words[outer];
    PrefixHashes(text, prefix);
    while (powers.size() <= text.size()) powers.push_back(powers.back() * kBase);
    for (std::size_t end = 1; end <= text.size(); ++end) {
      for (auto length = lengths.rbegin(); length != lengths.rend(); ++length) {
        if (*length > end) continue;
        const std::string_view stretch = text.substr(end - *length, *length);
        // Takes away what the letters before the stretch added. In "abcd" the hash of "cd" is
        // prefix[4] - prefix[2] * powers[2], the same as HashOf("cd"), since unsigned arithmetic
        // wraps alike in both.
        const std::uint64_t hash = prefix[end] - prefix[end - *length] * powers[*length];
        // The word itself, read whole, lies in no other.
        const auto pattern =
            index.Find(stretch, hash, *length == text.size() ? outer : words.size());
        if (!pattern) continue;
        // Pattern 7 is word 3 read backwards, pattern 6 the same word forwards.
        return CInsideWord{outer, *pattern / 2, *pattern % 2 == 1};
      }
    }
  }
  return std::nullopt;
}
