/*
 * Checks a puzzle's words, then hands them to one grid maker at one size after another, until a
 * grid is made or a message can say what stood in the way. CPuzzleRun holds what belongs to a
 * single puzzle: its words, the size asked for and its fill letters, settled before the first grid
 * is tried. CSizedMaker binds these to the shared grid maker and keeps one random source through
 * the sizes tried. With a size given, larger ones are tried only to word the message; without one,
 * squares grow until one fits.
 */
#include "generate/puzzle_maker.h"

#include <algorithm>
#include <cmath>

#include "generate/draft_text.h"
#include "generate/fill_letters.h"
#include "generate/grid_maker.h"
#include "generate/random_source.h"
#include "generate/word_rules.h"
#include "generate/word_windows.h"

namespace {

// Places looked at before a search gives up (a million take some 5 ms):
// at the size asked for, at each larger one tried for a message, and at
// each square while the smallest that fits is looked for.
constexpr std::uint64_t kBudgetAtGivenSize = 20'000'000;
constexpr std::uint64_t kBudgetForLargerSize = 2'000'000;
constexpr std::uint64_t kBudgetWhileGrowing = 200'000;
constexpr std::int64_t kLargestCells = std::int64_t{kLargestSide} * kLargestSide;

// Commas go in from the right, so the places still to come do not shift: 20000000 takes one at 5,
// then one at 2, and becomes 20,000,000. The position is signed because a number of one or two
// digits starts below zero.
std::string Decimal(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

struct CWords {
  std::span<const std::string> m_texts;
  std::size_t m_longest = 0;
  std::size_t m_letters = 0;
  // The letters of one-letter words: a fill of them would read them again.
  std::string m_single;
};

CWords WordsOf(const CDraftPuzzle& puzzle) {
  CWords words;
  words.m_texts = puzzle.m_words;
  for (const std::string& text : puzzle.m_words) {
    words.m_longest = std::max(words.m_longest, text.size());
    words.m_letters += text.size();
    if (text.size() == 1) words.m_single += text;
  }
  return words;
}

// A refusal that costs no budget. No line of cells is longer than the longer side, diagonals being
// bound by the shorter one, so a word of 16 letters cannot lie in 15x12. Passing does not yet mean
// that the words fit.
bool MayFit(const CWords& words, const CGridSize& size) {
  const auto side = static_cast<std::size_t>(std::max(size.m_width, size.m_height));
  return words.m_longest <= side &&
         words.m_texts.size() <=
             static_cast<std::size_t>(size.m_width) * static_cast<std::size_t>(size.m_height);
}

// One puzzle's words and letters, made at one size after another.
class CSizedMaker {
 public:
  CSizedMaker(CGridMaker& maker, const CWords& words, const CWordAutomaton& automaton,
              const CGenerateSettings& settings, const CFillLetters& fill, std::uint8_t directions,
              std::uint64_t seed)
      : m_words(words), m_maker(maker), m_random(seed) {
    m_maker.Bind(automaton, words.m_texts, settings.m_forbidden.Automaton(),
                 settings.m_forbidden.Longest(), fill, directions);
  }

  // The budget comes by value, so each size starts with a full one, while the random source runs
  // on from the size before: a grid depends on the seed and on the sizes already tried. The size
  // in `grid` is set only on success.
  CGridOutcome MakeAt(const CGridSize& size, std::uint64_t budget, CMadeGrid& grid) {
    if (!MayFit(m_words, size)) return CGridOutcome::kNoRoom;
    const CGridOutcome outcome =
        m_maker.Make(size.m_width, size.m_height, m_random, budget, grid.m_letters);
    if (outcome == CGridOutcome::kMade) grid.m_size = size;
    return outcome;
  }

 private:
  const CWords& m_words;
  CGridMaker& m_maker;
  CRandomSource m_random;
};

// Each side stops at 255 by itself, so the proportions may change: 250x100 grown by 10 is 255x110.
CGridSize Grown(const CGridSize& size, std::int32_t by) {
  return {std::min(size.m_width + by, kLargestSide), std::min(size.m_height + by, kLargestSide)};
}

}  // namespace

namespace {

class CPuzzleRun {
 public:
  CPuzzleRun(const CDraftPuzzle& puzzle, const CGenerateSettings& settings, bool utf8,
             CPuzzleWorkspace& workspace)
      : m_puzzle(puzzle),
        m_settings(settings),
        m_utf8(utf8),
        m_workspace(workspace),
        m_words(WordsOf(puzzle)) {}

  std::optional<CLineError> Make(std::uint64_t seed, CMadeGrid& grid,
                                 std::vector<CLineError>& warnings);

 private:
  CLineError AtPuzzle(std::string text) const { return {m_puzzle.m_line, std::move(text)}; }
  std::optional<CLineError> CheckLengths() const;
  std::optional<CLineError> MakeAtGiven(CSizedMaker& maker, CMadeGrid& grid) const;
  std::optional<CLineError> MakeSmallestSquare(CSizedMaker& maker, CMadeGrid& grid) const;
  std::optional<CGridSize> SmallestLargerThatFits(CSizedMaker& maker, bool& fillFails) const;
  CLineError FillFails(const CGridSize& size) const;
  std::string Shown(std::string_view text) const { return QuotedDraftText(text, m_utf8); }

  const CDraftPuzzle& m_puzzle;
  const CGenerateSettings& m_settings;
  bool m_utf8;
  CPuzzleWorkspace& m_workspace;
  CWords m_words;
  std::optional<CGridSize> m_given;
  // A member because the grid maker keeps a pointer to it and FillFails names its letters.
  CFillLetters m_fill;
};

// Reports the first word that is too long at that word's own draft line, so m_lines must run
// parallel to m_words. For 15x12 the limit is 15, the longer side.
std::optional<CLineError> CPuzzleRun::CheckLengths() const {
  const std::size_t longest =
      m_given ? static_cast<std::size_t>(std::max(m_given->m_width, m_given->m_height))
              : static_cast<std::size_t>(kLargestSide);
  for (std::size_t i = 0; i < m_puzzle.m_words.size(); ++i) {
    const std::string& text = m_puzzle.m_words[i];
    if (text.size() <= longest) continue;
    const std::string limit = m_given ? "both sides of the grid " + DescribeGridSize(*m_given)
                                      : "the longest side a grid can have, 255";
    return CLineError{m_puzzle.m_lines[i],
                      "The word " + Shown(text) + " is longer than " + limit + "!"};
  }
  // Each word needs a cell of its own, or it would read where others lie.
  if (static_cast<std::int64_t>(m_words.m_texts.size()) > kLargestCells)
    return AtPuzzle("This puzzle has " + Decimal(m_words.m_texts.size()) +
                    " words: more than the 65,025 cells of the largest grid, 255x255.");
  return std::nullopt;
}

std::optional<CLineError> CPuzzleRun::Make(std::uint64_t seed, CMadeGrid& grid,
                                           std::vector<CLineError>& warnings) {
  if (m_puzzle.m_words.empty()) return AtPuzzle("This puzzle has no words to hide!");
  // The puzzle's own size goes before that of the settings. CheckLengths reads m_given, so this
  // comes first.
  m_given = m_puzzle.m_shape.m_size ? m_puzzle.m_shape.m_size : m_settings.m_size;
  if (auto fault = CheckLengths()) return fault;
  // Many letters of few lengths are checked without the automaton, which
  // the grid then needs only if they pass.
  CWordAutomaton& automaton = m_workspace.m_automaton;
  const bool byStretches = ComparesByStretches(m_words.m_texts);
  if (!byStretches) BuildWordsBothWays(m_words.m_texts, m_workspace.m_reversed, automaton);
  if (auto fault =
          CheckPuzzleWords({m_puzzle.m_words, m_puzzle.m_lines}, byStretches ? nullptr : &automaton,
                           m_settings.m_forbidden, m_settings.m_forbiddenFile, m_utf8))
    return fault;
  if (byStretches) BuildWordsBothWays(m_words.m_texts, m_workspace.m_reversed, automaton);
  if (m_settings.m_case == CLetterCase::kKeep) {
    std::string letters;
    // The words are joined before the test, since CAT and dog mix the cases between them though
    // neither does alone.
    for (const std::string& text : m_puzzle.m_words) letters += text;
    if (HasMixedCase(letters))
      warnings.push_back(AtPuzzle(
          "The words of this puzzle mix capitals and small letters, and with --case keep so "
          "does the grid, which gives the words away: give --case upper or lower."));
  }
  m_fill = m_settings.m_fill ? CFillLetters::Given(InCase(*m_settings.m_fill, m_settings.m_case),
                                                   m_words.m_single)
                             : CFillLetters::Counted(m_words.m_texts, m_words.m_single);
  const std::uint8_t directions =
      m_puzzle.m_shape.m_directions.value_or(m_settings.m_directions.value_or(kAllDirections));
  if (m_fill.IsEmpty())
    return AtPuzzle("Nothing is left to fill the free cells with: every letter of " +
                    std::string(m_settings.m_fill ? "--fill" : "this puzzle's words") +
                    " is a blank or a word of one letter, which would read again: give other "
                    "letters with --fill.");
  // Comes last because its constructor binds the automaton, the fill letters and the directions
  // settled above.
  CSizedMaker maker(m_workspace.m_maker, m_words, automaton, m_settings, m_fill, directions, seed);
  return m_given ? MakeAtGiven(maker, grid) : MakeSmallestSquare(maker, grid);
}

// A spent budget does not prove that the words cannot fit, so the message gives the number of
// tries, while kNoRoom is stated as a fact. After either, larger sizes are searched for the
// message alone.
std::optional<CLineError> CPuzzleRun::MakeAtGiven(CSizedMaker& maker, CMadeGrid& grid) const {
  const CGridOutcome outcome = maker.MakeAt(*m_given, kBudgetAtGivenSize, grid);
  if (outcome == CGridOutcome::kMade) return std::nullopt;
  if (outcome == CGridOutcome::kFillFails) return FillFails(*m_given);
  std::string text = outcome == CGridOutcome::kBudgetSpent
                         ? "No grid of " + DescribeGridSize(*m_given) +
                               " with the words of this puzzle was found in " +
                               Decimal(kBudgetAtGivenSize) + " tries"
                         : "The words of this puzzle do not fit into " + DescribeGridSize(*m_given);
  bool fillFails = false;
  const auto larger = SmallestLargerThatFits(maker, fillFails);
  // Looked at before `larger`, because the flag may be set while the step is halved and a size
  // still be returned.
  if (fillFails) return FillFails(*m_given);
  if (larger) {
    const std::string size = DescribeGridSize(*larger);
    text += "; " + size + " fits: give that size on the #puzzle line, or --size " + size + ".";
  } else {
    text += ", nor into any larger grid: give fewer or shorter words, or more directions.";
  }
  return AtPuzzle(std::move(text));
}

// Tried, growing both sides by 1, 2, 4, ... and then halving the step
// between the last size that failed and the first that fits.
std::optional<CGridSize> CPuzzleRun::SmallestLargerThatFits(CSizedMaker& maker,
                                                            bool& fillFails) const {
  CMadeGrid scratch;
  const auto fits = [&](std::int32_t by) {
    const CGridOutcome outcome = maker.MakeAt(Grown(*m_given, by), kBudgetForLargerSize, scratch);
    fillFails = fillFails || outcome == CGridOutcome::kFillFails;
    return outcome == CGridOutcome::kMade;
  };
  // The growth that brings the shorter side to 255. From 200x100 it is 155: the steps run 1, 2, 4
  // up to 128, then 155 itself, then 156, which ends the loop with nothing found. From 255x255 it
  // is 0 and no size is tried.
  const std::int32_t most = kLargestSide - std::min(m_given->m_width, m_given->m_height);
  std::int32_t failed = 0;
  std::int32_t by = 1;
  while (by <= most && !fits(by)) {
    if (fillFails) return std::nullopt;
    failed = by;
    by = by == most ? most + 1 : std::min(2 * by, most);
  }
  if (by > most) return std::nullopt;
  // Growth by `failed` did not fit and growth by `by` did, and each turn keeps this while closing
  // the gap. With 4 failed and 8 fitting, 6 is tried; if it fits, 5 is; if that fails, 6 is the
  // answer.
  while (by - failed > 1) {
    const std::int32_t middle = failed + (by - failed) / 2;
    if (fits(middle)) {
      by = middle;
    } else {
      failed = middle;
    }
  }
  return Grown(*m_given, by);
}

// Both a spent budget and a lack of room lead on to the next side. Fifty letters have a root of
// about 7.07 and so start at 8, unless a word is longer; more than 65,025 letters start past 255,
// and the message follows at once.
std::optional<CLineError> CPuzzleRun::MakeSmallestSquare(CSizedMaker& maker,
                                                         CMadeGrid& grid) const {
  // No smaller square can hold the longest word, nor the letters without a
  // single crossing.
  auto side = static_cast<std::int32_t>(std::max(
      m_words.m_longest,
      static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(m_words.m_letters))))));
  for (; side <= kLargestSide; ++side) {
    const CGridSize size{side, side};
    const CGridOutcome outcome = maker.MakeAt(size, kBudgetWhileGrowing, grid);
    if (outcome == CGridOutcome::kMade) return std::nullopt;
    // The words were placed at this size, so the growing stops and the letters are named as the
    // obstacle.
    if (outcome == CGridOutcome::kFillFails) return FillFails(size);
  }
  return AtPuzzle(
      "The words of this puzzle do not fit into any square up to 255x255: give "
      "fewer or shorter words, or more directions.");
}

CLineError CPuzzleRun::FillFails(const CGridSize& size) const {
  const std::string letters = Shown(m_fill.Distinct());
  const std::string spelling = m_settings.m_forbidden.IsEmpty()
                                   ? " without spelling one of "
                                   : " without spelling a forbidden word or one of ";
  if (m_settings.m_fill)
    return AtPuzzle("The letters of --fill that this puzzle may use, " + letters +
                    ", cannot fill the free cells of " + DescribeGridSize(size) + spelling +
                    "its words again: give more letters with --fill.");
  return AtPuzzle("The letters of this puzzle's words, " + letters +
                  ", cannot fill the free cells of " + DescribeGridSize(size) + spelling +
                  "them again: give other letters with --fill.");
}

}  // namespace

// The run lives for this call only, while the workspace keeps its storage. The grid maker may be
// left pointing at the run's fill letters, so it must be bound anew before its next use, as
// CSizedMaker does.
std::optional<CLineError> CPuzzleMaker::Make(const CDraftPuzzle& puzzle, std::uint64_t seed,
                                             bool utf8, CMadeGrid& grid,
                                             std::vector<CLineError>& warnings) {
  CPuzzleRun run(puzzle, m_settings, utf8, m_workspace);
  return run.Make(seed, grid, warnings);
}
