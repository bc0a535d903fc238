/*
 * Builds a table of weighted letters and draws from it. Counted and Given tally weights by byte
 * value, zero the letters left out, pass the rest to Add in byte order and call Finish once; after
 * that the draws only read the table. Draw needs at least one letter in it, so IsEmpty has to be
 * asked first.
 */
#include "generate/fill_letters.h"

#include <algorithm>
#include <array>

#include "source/text_rules.h"

namespace {

std::array<std::uint64_t, 256> Counts(std::string_view text) {
  std::array<std::uint64_t, 256> counts{};
  for (const char c : text) ++counts[static_cast<std::uint8_t>(c)];
  return counts;
}

}  // namespace

CFillLetters CFillLetters::Counted(std::span<const std::string> texts, std::string_view leftOut) {
  std::array<std::uint64_t, 256> counts{};
  for (const std::string& text : texts) {
    for (const char c : text) ++counts[static_cast<std::uint8_t>(c)];
  }
  for (const char c : leftOut) counts[static_cast<std::uint8_t>(c)] = 0;
  CFillLetters fill;
  for (std::size_t letter = 0; letter < counts.size(); ++letter) {
    if (!IsBlank(static_cast<char>(letter)) && letter != 0)
      fill.Add(static_cast<std::uint8_t>(letter), counts[letter]);
  }
  fill.Finish();
  return fill;
}

CFillLetters CFillLetters::Given(std::string_view letters, std::string_view leftOut) {
  std::array<std::uint64_t, 256> counts = Counts(letters);
  for (const char c : leftOut) counts[static_cast<std::uint8_t>(c)] = 0;
  CFillLetters fill;
  // Blanks stay in here, unlike in Counted; only byte 0 is passed over.
  for (std::size_t letter = 1; letter < counts.size(); ++letter)
    fill.Add(static_cast<std::uint8_t>(letter), counts[letter]);
  fill.Finish();
  return fill;
}

void CFillLetters::Add(std::uint8_t letter, std::uint64_t weight) {
  // A letter of no weight is not stored, so the totals in m_upTo rise strictly: A with 3 and B
  // with 1 give 3, 4.
  if (weight == 0) return;
  m_total += weight;
  m_letters.push_back(letter);
  m_upTo.push_back(m_total);
}

void CFillLetters::Finish() {
  constexpr std::uint64_t kLargestTable = 4096;
  // Above this m_byNumber stays empty, which sends Draw to its search.
  if (m_total > kLargestTable) return;
  m_byNumber.reserve(static_cast<std::size_t>(m_total));
  // Each resize fills just the new places: totals 3, 4 give A A A B.
  for (std::size_t i = 0; i < m_letters.size(); ++i)
    m_byNumber.resize(static_cast<std::size_t>(m_upTo[i]), m_letters[i]);
}

std::uint8_t CFillLetters::Draw(CRandomSource& random) const {
  const std::uint64_t drawn = random.Below(m_total);
  if (!m_byNumber.empty()) return m_byNumber[static_cast<std::size_t>(drawn)];
  // The first total above the number drawn: with 3, 4, a 2 gives A and a 3 gives B.
  const auto at = std::upper_bound(m_upTo.begin(), m_upTo.end(), drawn) - m_upTo.begin();
  return m_letters[static_cast<std::size_t>(at)];
}

void CFillLetters::DrawOthers(std::uint8_t first, CRandomSource& random,
                              std::vector<std::uint8_t>& order) const {
  order.clear();
  std::vector<std::uint64_t> weights;
  std::uint64_t left = 0;
  for (std::size_t i = 0; i < m_letters.size(); ++i) {
    if (m_letters[i] == first) continue;
    order.push_back(m_letters[i]);
    weights.push_back(m_upTo[i] - (i == 0 ? 0 : m_upTo[i - 1]));
    left += weights.back();
  }
  // Drawn one by one without putting back: a heavier letter tends to come
  // earlier.
  for (std::size_t next = 0; next + 1 < order.size(); ++next) {
    std::uint64_t drawn = random.Below(left);
    // With weights 3, 1, 2 a drawn 4 passes 3 and 1 and picks the third. As drawn is below their
    // sum, the walk ends inside the list.
    std::size_t pick = next;
    while (drawn >= weights[pick]) drawn -= weights[pick++];
    std::swap(order[next], order[pick]);
    std::swap(weights[next], weights[pick]);
    // After the swap this is the picked letter's weight, so `left` again sums the letters not yet
    // placed.
    left -= weights[next];
  }
}
