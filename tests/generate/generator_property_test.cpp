// Random drafts over many seeds: every source made converts, every word
// reads exactly once where its placement says (counted by the converter's
// search, not the generator's), no forbidden word reads, the grid and the
// words are in the case asked, nothing but the rows, the seed line and the
// words' case was changed, and the free cells take the words' letters as
// often as the words use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "generate/generate_support.h"
#include "generate/generator.h"
#include "generate/letter_case.h"
#include "generate/random_source.h"
#include "puzzle/puzzle.h"
#include "source/palm_latin.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// ASCII letters of both cases and a few Palm Latin letters above 0x7F,
// the card suits among them (which have no case).
const std::string kPool =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "\xC4\xD6\xDC\xE9\xE8\xF1\xDF\x8D\x8E\x8F\x90";

std::string Reversed(const std::string& word) { return {word.rbegin(), word.rend()}; }

// True when one of the two lies inside the other, either way round.
bool Overlaps(const std::string& a, const std::string& b) {
  return a.find(b) != std::string::npos || b.find(a) != std::string::npos ||
         a.find(Reversed(b)) != std::string::npos || b.find(Reversed(a)) != std::string::npos;
}

// The letters a fill may use: those of words of one letter would read
// again.
std::size_t FillableLetters(const std::vector<std::string>& words) {
  std::string used;
  std::string single;
  for (const std::string& word : words) (word.size() == 1 ? single : used) += word;
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return static_cast<std::size_t>(std::count_if(
      used.begin(), used.end(), [&](char c) { return single.find(c) == std::string::npos; }));
}

class CDraftMaker {
 public:
  explicit CDraftMaker(std::uint64_t seed) : m_random(seed) {}

  int Between(int low, int high) {
    return low + static_cast<int>(m_random.Below(static_cast<std::uint64_t>(high - low + 1)));
  }

  std::string Alphabet() {
    std::vector<char> pool(kPool.begin(), kPool.end());
    m_random.Shuffle(pool);
    return std::string(pool.begin(), pool.begin() + Between(8, 20));
  }

  std::string Word(const std::string& alphabet, int shortest, int longest) {
    const int length = Between(0, 9) == 0 ? Between(1, 2) : Between(shortest, longest);
    std::string word;
    for (int i = 0; i < length; ++i)
      word.push_back(
          alphabet[static_cast<std::size_t>(Between(0, static_cast<int>(alphabet.size()) - 1))]);
    return word;
  }

  // Up to `count` words that do not overlap in `letterCase`, filling at
  // most half the cells, none holding a forbidden word; more while they
  // leave the fill fewer than 6 letters, too few to keep every word from
  // reading a second time.
  std::vector<std::string> Words(const std::string& alphabet, int count, int width, int height,
                                 const std::vector<std::string>& forbidden, CLetterCase letterCase,
                                 bool longOnly) {
    std::vector<std::string> words;
    std::vector<std::string> cased;
    const int longest = std::min({width, height, 10});
    std::size_t letters = 0;
    const auto budget = static_cast<std::size_t>(width * height / 2);
    const auto enough = [&] {
      return static_cast<int>(words.size()) >= count && FillableLetters(cased) >= 6;
    };
    for (int tries = 0; tries < 4 * count + 100 && !enough(); ++tries) {
      const std::string word = Word(alphabet, longOnly ? 4 : 3, std::max(longest, 4));
      const std::string inCase = InCase(word, letterCase);
      if (letters + word.size() > budget || (longOnly && word.size() < 4) ||
          static_cast<int>(word.size()) > longest)
        continue;
      const auto clash = [&](const std::string& other) { return Overlaps(inCase, other); };
      if (std::any_of(cased.begin(), cased.end(), clash) ||
          std::any_of(forbidden.begin(), forbidden.end(), clash))
        continue;
      words.push_back(word);
      cased.push_back(inCase);
      letters += word.size();
    }
    return words;
  }

  CRandomSource m_random;
};

const char* const kDirectionTexts[] = {"easy",    "medium", "hard",   "N,S",
                                       "NE,SW,E", "SE",     "W,NW,N", "e,s,w"};
const char* const kHeadings[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// A level, or any of the 255 sets of headings.
std::string DirectionsText(CDraftMaker& maker) {
  if (maker.Between(0, 1) == 0) return kDirectionTexts[maker.Between(0, 7)];
  const int set = maker.Between(1, 255);
  std::string text;
  for (int d = 0; d < 8; ++d) {
    if ((set >> d & 1) != 0) text += (text.empty() ? "" : ",") + std::string(kHeadings[d]);
  }
  return text;
}

// The forms of a forbidden word a grid in `letterCase` may show.
std::vector<std::string> FormsOf(const std::string& word, CLetterCase letterCase) {
  if (letterCase != CLetterCase::kKeep) return {InCase(word, letterCase)};
  return {word, InCase(word, CLetterCase::kUpper), InCase(word, CLetterCase::kLower)};
}

// The sum of the chi-square statistics of the fill's letters against the
// words' own letters, and its degrees of freedom, over the puzzles fed.
class CFillFrequencies {
 public:
  void Feed(const CDecodedPuzzle& puzzle, const std::vector<std::string>& words) {
    std::array<double, 256> weights{};
    double total = 0;
    for (const std::string& word : words) {
      for (const char c : word) weights[static_cast<std::uint8_t>(c)] += 1;
      total += static_cast<double>(word.size());
    }
    std::array<double, 256> observed{};
    double cells = 0;
    const std::vector<bool> covered = Covered(puzzle);
    for (std::size_t i = 0; i < puzzle.m_grid.size(); ++i) {
      if (covered[i]) continue;
      observed[static_cast<std::uint8_t>(puzzle.m_grid[i])] += 1;
      cells += 1;
    }
    if (cells < 60) return;
    // Letters expected fewer than five times are pooled, as the test asks.
    double pooledExpected = 0;
    double pooledObserved = 0;
    std::size_t bins = 0;
    for (std::size_t letter = 0; letter < 256; ++letter) {
      const double expected = cells * weights[letter] / total;
      if (expected == 0) continue;
      if (expected < 5) {
        pooledExpected += expected;
        pooledObserved += observed[letter];
        continue;
      }
      m_statistic += (observed[letter] - expected) * (observed[letter] - expected) / expected;
      ++bins;
    }
    if (pooledExpected >= 5) {
      m_statistic +=
          (pooledObserved - pooledExpected) * (pooledObserved - pooledExpected) / pooledExpected;
      ++bins;
    }
    if (bins > 0) m_freedom += static_cast<double>(bins - 1);
  }

  double Statistic() const { return m_statistic; }
  double Freedom() const { return m_freedom; }

 private:
  static std::vector<bool> Covered(const CDecodedPuzzle& puzzle) {
    std::vector<bool> covered(puzzle.m_grid.size(), false);
    for (const CDecodedPlacement& at : puzzle.m_placements) {
      int column = at.m_column;
      int row = at.m_row;
      for (std::size_t i = 0; i < at.m_length; ++i) {
        covered[static_cast<std::size_t>(row) * puzzle.m_width + static_cast<std::size_t>(column)] =
            true;
        column += kDirectionSteps[at.m_direction].m_column;
        row += kDirectionSteps[at.m_direction].m_row;
      }
    }
    return covered;
  }

  double m_statistic = 0;
  double m_freedom = 0;
};

const CLetterCase kCases[] = {CLetterCase::kUpper, CLetterCase::kLower, CLetterCase::kKeep};

TEST(GeneratorProperty, EveryMadeSourceIsSound) {
  const int drafts = IsSanitizedBuild() ? 150 : 1000;
  CFillFrequencies frequencies;
  // Drafts whose words leave a fill too few letters (all but a word of
  // one letter or two, which would read again) are not made.
  int tooFewLetters = 0;
  for (int seed = 1; seed <= drafts; ++seed) {
    CDraftMaker maker(static_cast<std::uint64_t>(seed));
    const bool utf8 = maker.Between(0, 1) == 1;
    const CLetterCase letterCase = kCases[maker.Between(0, 2)];
    const std::string alphabet = maker.Alphabet();
    std::vector<std::string> forbiddenWords;
    for (int f = maker.Between(0, 4); f > 0; --f) {
      std::string word = maker.Word(alphabet, 3, 4);
      if (word.size() >= 3) forbiddenWords.push_back(word);
    }
    std::vector<std::string> forbidden;
    for (const std::string& word : forbiddenWords) {
      for (const std::string& form : FormsOf(word, letterCase)) forbidden.push_back(form);
    }
    CGenerateSettings settings;
    settings.m_seed = static_cast<std::uint64_t>(seed) * 7919;
    settings.m_case = letterCase;
    settings.m_forbidden = Forbidding(forbiddenWords, letterCase);
    if (maker.Between(0, 2) == 0) settings.m_directions = ParseDirections(DirectionsText(maker));
    if (maker.Between(0, 3) == 0) settings.m_fill = maker.Alphabet();
    const std::string lineEnd = maker.Between(0, 3) == 0 ? "\r\n" : "\n";

    std::string draft = "; a random draft\n#title \"Made\"\n";
    // The draft as the source gives it back: its words in the case asked.
    std::string cased = draft;
    std::vector<CExpectedPuzzle> expected;
    // A puzzle that has its rows already is left as it is.
    if (maker.Between(0, 3) == 0) {
      const std::string done =
          "#puzzle \"Done\" 9x9\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n";
      draft += done;
      cased += done;
      expected.push_back({{"CAT", "COW"}, true});
    }
    const std::size_t firstMade = expected.size();
    const int puzzles = maker.Between(1, 3);
    // Words of four letters or more, no forbidden word and the words' own
    // letters: a fill whose frequencies the rules of the grid barely bend.
    const bool plain = forbiddenWords.empty() && !settings.m_fill && maker.Between(0, 1) == 0;
    for (int p = puzzles; p > 0; --p) {
      // Without a size the smallest square is looked for.
      const bool sized = maker.Between(0, 4) != 0;
      const int width = sized ? maker.Between(5, 40) : maker.Between(5, 12);
      const int height = sized ? maker.Between(5, 40) : width;
      auto words =
          maker.Words(alphabet, maker.Between(1, 60), width, height, forbidden, letterCase, plain);
      if (words.empty()) words.push_back(alphabet.substr(0, 4));
      std::vector<std::string> inCase;
      for (const std::string& word : words) inCase.push_back(InCase(word, letterCase));
      if (FillableLetters(inCase) < 6) break;
      std::string head = "#puzzle \"P" + std::to_string(p) + "\"";
      if (sized)
        head += " " + std::to_string(width) + (maker.Between(0, 1) ? "x" : "X") +
                std::to_string(height);
      if (maker.Between(0, 2) == 0) head += " " + DirectionsText(maker);
      head += "\n; its words\n#puzzle_words\n";
      draft += head;
      cased += head;
      for (std::size_t w = 0; w < words.size(); ++w) {
        draft += (utf8 ? PalmLatinToUtf8(words[w]) : words[w]) + "\n";
        cased += (utf8 ? PalmLatinToUtf8(inCase[w]) : inCase[w]) + "\n";
      }
      draft += "#puzzle_end\n";
      cased += "#puzzle_end\n";
      expected.push_back({inCase});
    }
    if (expected.size() - firstMade < static_cast<std::size_t>(puzzles)) {
      ++tooFewLetters;
      continue;
    }
    draft += "#words\nowl\ta night bird\n";
    cased += "#words\nowl\ta night bird\n";
    if (lineEnd != "\n") {
      for (std::string* text : {&draft, &cased}) {
        std::string crlf;
        for (const char c : *text) crlf += c == '\n' ? lineEnd : std::string(1, c);
        *text = crlf;
      }
    }
    const std::string mark = utf8 && maker.Between(0, 1) == 1 ? "\xEF\xBB\xBF" : "";
    draft = mark + draft;

    const std::string label = "draft seed " + std::to_string(seed);
    std::string source;
    const CGenerated generated = GenerateSource(draft, settings, source);
    ASSERT_FALSE(generated.m_fault) << label << ": " << generated.m_fault->m_text << "\n" << draft;
    CScratchDir dir;
    const std::vector<CDecodedPuzzle> decoded =
        ExpectSoundSource(dir, source, expected, forbidden, label);
    EXPECT_EQ(mark + WithoutMadeLines(source, firstMade), mark + cased) << label;
    for (std::size_t p = firstMade; p < expected.size(); ++p) {
      std::string allowed = settings.m_fill ? InCase(*settings.m_fill, letterCase) : "";
      for (const std::string& word : expected[p].m_words) allowed += word;
      for (std::string row : MadeRows(source, p)) {
        // An ASCII draft takes letters above 0x7F in UTF-8.
        if (IsMultiByteUtf8(source)) ConvertUtf8ToPalmLatin(row);
        EXPECT_EQ(std::string::npos, row.find_first_not_of(allowed))
            << label << ": a letter neither filled in nor of a word in " << row;
        if (letterCase != CLetterCase::kKeep) {
          EXPECT_EQ(InCase(row, letterCase), row) << label << ": a letter in the other case";
        }
      }
      if (plain && p < decoded.size()) frequencies.Feed(decoded[p], expected[p].m_words);
    }
  }
  // Summed over the puzzles, the statistic has the sum of their degrees of
  // freedom for its mean and twice that for its variance; a fill that
  // drew each letter alike would be hundreds of deviations above it.
  EXPECT_LT(tooFewLetters, drafts / 10);
  ASSERT_GT(frequencies.Freedom(), 100);
  EXPECT_LT(frequencies.Statistic(),
            frequencies.Freedom() + 6 * std::sqrt(2 * frequencies.Freedom()))
      << "degrees of freedom " << frequencies.Freedom();
}

}  // namespace
