/*
 * Puts a board's words into the grid, first by random draws and then by a backtracking search.
 * Bind must come first, since it sets the directions and the order in which words are taken up.
 * PlaceAll clears the board after each failed round of chance and hands it empty to Search, which
 * puts down the word with the fewest spots and takes words off in reverse order when stuck. One
 * budget is shared by both ways and runs down with draws, places looked at and search tries.
 */
#include "generate/word_placer.h"

#include <algorithm>

#include "puzzle/puzzle.h"

namespace {

// Places drawn for one word before the words are placed by chance afresh,
// and how many are drawn before those that fit are weighed against each
// other; how many times they are placed by chance before the search.
constexpr int kDrawsPerWord = 200;
constexpr int kDrawsPerRound = 4;
constexpr int kChances = 4;

// The first and last start, both inclusive, that keep a word inside one dimension. With extent 10
// and length 4, a step forward gives 0 to 6, a step back 3 to 9 and no step 0 to 9. A word too
// long gives an empty range: extent 3 and length 5 give 0 to -2.
std::pair<std::int32_t, std::int32_t> StartRange(std::int32_t extent, int step,
                                                 std::size_t length) {
  const auto span = static_cast<std::int32_t>(length) - 1;
  if (step > 0) return {0, extent - 1 - span};
  if (step < 0) return {span, extent - 1};
  return {0, extent - 1};
}

// Stops at 0, as the unsigned budget would otherwise wrap to a huge one.
void Spend(std::uint64_t& budget, std::uint64_t amount) { budget -= std::min(budget, amount); }

}  // namespace

void CWordPlacer::Bind(std::uint8_t directions) {
  m_directions = directions;
  // The cached fits depend on the directions; a size no grid with cells has makes FitsOf build
  // them anew.
  m_fitsSize = {0, 0};
  const std::size_t count = m_board.WordCount();
  m_order.resize(count);
  for (std::size_t i = 0; i < count; ++i) m_order[i] = i;
  // Longest first, and equals in the order of the words.
  std::sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
    // The tie on the index leaves no two words equal, so std::sort, which is not stable, gives the
    // same order with every library.
    const std::size_t lengthA = m_board.LengthOf(a);
    const std::size_t lengthB = m_board.LengthOf(b);
    return lengthA > lengthB || (lengthA == lengthB && a < b);
  });
}

CWordPlacer::CRange CWordPlacer::RangeOf(std::size_t direction, std::size_t length) const {
  const CDirectionStep& step = kDirectionSteps[direction];
  const auto columns = StartRange(m_board.Width(), step.m_column, length);
  const auto rows = StartRange(m_board.Height(), step.m_row, length);
  return {columns.first, columns.second, rows.first, rows.second};
}

CPlacing CWordPlacer::PlaceAll(CRandomSource& random, std::uint64_t& budget, bool checked) {
  m_checked = checked;
  // By chance a grid that is not packed full is found quickest; the search
  // is for those that are.
  for (int chance = 0; chance < kChances; ++chance) {
    if (PlaceByChance(random, budget)) return CPlacing::kPlaced;
    while (m_board.PlacedCount() > 0) m_board.RemoveLast();
  }
  m_checked = true;
  return Search(random, budget);
}

bool CWordPlacer::PlaceByChance(CRandomSource& random, std::uint64_t& budget) {
  for (const std::size_t word : m_order) {
    if (!PlaceOneByChance(word, random, budget)) return false;
  }
  return true;
}

const CWordPlacer::CFits& CWordPlacer::FitsOf(std::size_t length) {
  if (m_fitsSize != std::pair(m_board.Width(), m_board.Height())) {
    m_fits.assign(CWordAutomaton::kLongestPattern + 1, CFits{});
    m_fitsSize = {m_board.Width(), m_board.Height()};
  }
  CFits& fits = m_fits[length];
  if (fits.m_known) return fits;
  fits.m_known = true;
  for (std::size_t d = 0; d < 8; ++d) {
    const CRange range = RangeOf(d, length);
    // Bit d of the mask allows direction d. Leaving out empty ranges keeps columns * rows above 0
    // in PlaceOneByChance, as Below requires.
    if ((m_directions >> d & 1) == 0 || range.m_firstColumn > range.m_lastColumn ||
        range.m_firstRow > range.m_lastRow)
      continue;
    fits.m_directions[fits.m_count] = static_cast<std::uint8_t>(d);
    fits.m_ranges[fits.m_count++] = range;
  }
  return fits;
}

bool CWordPlacer::PlaceOneByChance(std::size_t word, CRandomSource& random, std::uint64_t& budget) {
  const CFits& fits = FitsOf(m_board.LengthOf(word));
  if (fits.m_count == 0) return false;
  // Of the places a round of draws finds where the word's letters agree
  // with the grid, the one that crosses most letters already there is
  // tried first: crossings let more words into a grid.
  m_drawn.clear();
  for (int draw = 0; draw < kDrawsPerWord && budget > 0; ++draw) {
    Spend(budget, 1);
    const auto which = static_cast<std::size_t>(random.Below(fits.m_count));
    const std::uint8_t d = fits.m_directions[which];
    const CRange& range = fits.m_ranges[which];
    // One number for the start, column and row.
    const std::uint64_t columns = static_cast<std::uint64_t>(range.m_lastColumn) -
                                  static_cast<std::uint64_t>(range.m_firstColumn) + 1;
    const std::uint64_t rows = static_cast<std::uint64_t>(range.m_lastRow) -
                               static_cast<std::uint64_t>(range.m_firstRow) + 1;
    // With 7 columns, cell 23 is 2 columns and 3 rows from the first start.
    const std::uint64_t cell = random.Below(columns * rows);
    const std::size_t start =
        m_board.OffsetOf(range.m_firstColumn + static_cast<std::int32_t>(cell % columns),
                         range.m_firstRow + static_cast<std::int32_t>(cell / columns));
    if (const auto crossings = m_board.Crossings(word, d, start))
      m_drawn.push_back(
          {d, static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(*crossings)});
    // PlaceBestDrawn empties m_drawn when it fails, so each round weighs its own draws only.
    if ((draw + 1) % kDrawsPerRound == 0 && PlaceBestDrawn(word)) return true;
  }
  return PlaceBestDrawn(word);
}

bool CWordPlacer::PlaceBestDrawn(std::size_t word) {
  while (!m_drawn.empty()) {
    auto best = m_drawn.begin();
    for (auto spot = best; spot != m_drawn.end(); ++spot)
      if (spot->m_crossings > best->m_crossings) best = spot;
    if (m_board.Place(word, best->m_direction, best->m_start, m_checked)) return true;
    m_drawn.erase(best);
  }
  return false;
}

void CWordPlacer::SpotsOf(std::size_t word, std::size_t enough, std::vector<CSpot>& spots,
                          std::uint64_t& budget) const {
  spots.clear();
  const std::size_t length = m_board.LengthOf(word);
  std::uint64_t looked = 0;
  for (std::size_t d = 0; d < 8; ++d) {
    if ((m_directions >> d & 1) == 0) continue;
    const CRange range = RangeOf(d, length);
    for (std::int32_t row = range.m_firstRow; row <= range.m_lastRow; ++row) {
      for (std::int32_t column = range.m_firstColumn; column <= range.m_lastColumn; ++column) {
        ++looked;
        const std::size_t start = m_board.OffsetOf(column, row);
        const auto crossings = m_board.Crossings(word, d, start);
        if (!crossings) continue;
        spots.push_back({static_cast<std::uint8_t>(d), static_cast<std::uint32_t>(start),
                         static_cast<std::uint16_t>(*crossings)});
        // This many spots already rule the word out for NextStep, so the rest need no look; the
        // places looked at are still paid for.
        if (spots.size() > enough) {
          Spend(budget, looked);
          return;
        }
      }
    }
  }
  Spend(budget, looked);
}

bool CWordPlacer::NextStep(CStep& step, CRandomSource& random, std::uint64_t& budget) {
  bool found = false;
  std::vector<CSpot> spots;
  for (const std::size_t word : m_order) {
    if (m_board.IsPlaced(word)) continue;
    // To win, a word needs fewer spots than the best so far. If that has 5, enough is 4 and
    // SpotsOf stops at the fifth spot; the cut list is dropped below, so a list that is kept is
    // complete. An empty best ends the loop, so the subtraction cannot wrap.
    const std::size_t enough = found ? step.m_spots.size() - 1 : static_cast<std::size_t>(-2);
    SpotsOf(word, enough, spots, budget);
    if (found && spots.size() >= step.m_spots.size()) continue;
    step.m_word = word;
    step.m_spots.swap(spots);
    found = true;
    if (step.m_spots.empty()) break;
  }
  if (!found) return false;
  random.Shuffle(step.m_spots);
  std::stable_sort(step.m_spots.begin(), step.m_spots.end(),
                   [](const CSpot& a, const CSpot& b) { return a.m_crossings > b.m_crossings; });
  step.m_next = 0;
  return true;
}

CPlacing CWordPlacer::Search(CRandomSource& random, std::uint64_t& budget) {
  // Each step below the top has its word on the board, placed in the same order.
  std::vector<CStep> steps;
  bool deeper = true;
  for (;;) {
    if (budget == 0) return CPlacing::kBudgetSpent;
    if (deeper) {
      CStep step;
      if (!NextStep(step, random, budget)) return CPlacing::kPlaced;
      steps.push_back(std::move(step));
    }
    CStep& top = steps.back();
    bool placed = false;
    while (!placed && top.m_next < top.m_spots.size() && budget > 0) {
      const CSpot spot = top.m_spots[top.m_next++];
      Spend(budget, 1);
      placed = m_board.Place(top.m_word, spot.m_direction, spot.m_start);
    }
    if (placed) {
      deeper = true;
      continue;
    }
    // Spots may be left untried when the budget ends, so this must come before the step is given
    // up as failed.
    if (budget == 0) return CPlacing::kBudgetSpent;
    // Every spot of this word failed: the word before it tries its next.
    steps.pop_back();
    if (steps.empty()) return CPlacing::kNoRoom;
    // The popped step's word is not on the board, so the last one placed belongs to the step now
    // on top, which goes on from its m_next instead of choosing a word again.
    m_board.RemoveLast();
    deeper = false;
  }
}
