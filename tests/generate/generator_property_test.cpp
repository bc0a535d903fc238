// Random drafts over many seeds: every source made converts, every word
// reads exactly once where its placement says, no forbidden word reads,
// and nothing but the rows and the seed line was added.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generate/generate_support.h"
#include "generate/generator.h"
#include "source/palm_latin.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/test_random.h"

namespace {

// ASCII capitals and a few Palm Latin letters above 0x7F, the card suits
// among them.
const std::string kPool =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xC4\xD6\xDC\xE9\xE8\xF1\xDF\x8D\x8E\x8F\x90";

std::string Reversed(const std::string& word) { return {word.rbegin(), word.rend()}; }

// True when one of the two lies inside the other, either way round.
bool Overlaps(const std::string& a, const std::string& b) {
  return a.find(b) != std::string::npos || b.find(a) != std::string::npos ||
         a.find(Reversed(b)) != std::string::npos || b.find(Reversed(a)) != std::string::npos;
}

class CDraftMaker {
 public:
  explicit CDraftMaker(unsigned seed) : m_random(seed) {}

  int Between(int low, int high) { return m_random.Between(low, high); }

  std::string Alphabet() {
    std::string pool = kPool;
    m_random.Shuffle(pool);
    return pool.substr(0, static_cast<std::size_t>(Between(8, 20)));
  }

  std::string Word(const std::string& alphabet, int longest) {
    const int length = Between(0, 9) == 0 ? Between(1, 2) : Between(3, longest);
    std::string word;
    for (int i = 0; i < length; ++i)
      word.push_back(
          alphabet[static_cast<std::size_t>(Between(0, static_cast<int>(alphabet.size()) - 1))]);
    return word;
  }

  // Up to `count` words that do not overlap, filling at most half the
  // cells, and none holding a forbidden word; more while they have fewer
  // than 6 letters between them, which would leave the fill too few
  // letters to keep every word from reading a second time.
  std::vector<std::string> Words(const std::string& alphabet, int count, int width, int height,
                                 const std::vector<std::string>& forbidden) {
    std::vector<std::string> words;
    const int longest = std::min({width, height, 10});
    std::size_t letters = 0;
    const auto budget = static_cast<std::size_t>(width * height / 2);
    const auto enough = [&] {
      std::string used;
      for (const std::string& word : words) used += word;
      std::sort(used.begin(), used.end());
      const auto distinct = std::unique(used.begin(), used.end()) - used.begin();
      return static_cast<int>(words.size()) >= count && distinct >= 6;
    };
    for (int tries = 0; tries < 4 * count + 100 && !enough(); ++tries) {
      const std::string word = Word(alphabet, longest);
      if (letters + word.size() > budget) break;
      const auto clash = [&](const std::string& other) { return Overlaps(word, other); };
      if (std::any_of(words.begin(), words.end(), clash) ||
          std::any_of(forbidden.begin(), forbidden.end(), clash))
        continue;
      words.push_back(word);
      letters += word.size();
    }
    return words;
  }

  CTestRandom m_random;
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

TEST(GeneratorProperty, EveryMadeSourceIsSound) {
  const int drafts = IsSanitizedBuild() ? 150 : 1000;
  for (int seed = 1; seed <= drafts; ++seed) {
    CDraftMaker maker(static_cast<unsigned>(seed));
    const bool utf8 = maker.Between(0, 1) == 1;
    const std::string alphabet = maker.Alphabet();
    std::vector<std::string> forbidden;
    for (int f = maker.Between(0, 4); f > 0; --f) {
      std::string word = maker.Word(alphabet, 4);
      if (word.size() >= 3) forbidden.push_back(word);
    }
    CGenerateSettings settings;
    settings.m_seed = static_cast<std::uint64_t>(seed) * 7919;
    settings.m_forbidden = forbidden;
    if (maker.Between(0, 2) == 0) settings.m_directions = ParseDirections(DirectionsText(maker));
    if (maker.Between(0, 3) == 0) settings.m_fill = maker.Alphabet();
    const std::string lineEnd = maker.Between(0, 3) == 0 ? "\r\n" : "\n";

    std::string draft = "; a random draft\n#title \"Made\"\n";
    std::vector<CExpectedPuzzle> expected;
    // A puzzle that has its rows already is left as it is.
    if (maker.Between(0, 3) == 0) {
      draft += "#puzzle \"Done\" 9x9\nCAT\nODE\nWEB\n#puzzle_words\nCAT\nCOW\n#puzzle_end\n";
      expected.push_back({{"CAT", "COW"}});
    }
    const std::size_t firstMade = expected.size();
    for (int p = maker.Between(1, 3); p > 0; --p) {
      // Without a size the smallest square is looked for.
      const bool sized = maker.Between(0, 4) != 0;
      const int width = sized ? maker.Between(5, 40) : maker.Between(5, 12);
      const int height = sized ? maker.Between(5, 40) : width;
      auto words = maker.Words(alphabet, maker.Between(1, 60), width, height, forbidden);
      if (words.empty()) words.push_back(alphabet.substr(0, 3));
      draft += "#puzzle \"P" + std::to_string(p) + "\"";
      if (sized) draft += " " + std::to_string(width) + "x" + std::to_string(height);
      if (maker.Between(0, 2) == 0) draft += " " + DirectionsText(maker);
      draft += "\n; its words\n#puzzle_words\n";
      for (const std::string& word : words) draft += (utf8 ? PalmLatinToUtf8(word) : word) + "\n";
      draft += "#puzzle_end\n";
      expected.push_back({words});
    }
    draft += "#words\nowl\ta night bird\n";
    if (lineEnd != "\n") {
      std::string crlf;
      for (const char c : draft) crlf += c == '\n' ? lineEnd : std::string(1, c);
      draft = crlf;
    }
    const std::string mark = utf8 && maker.Between(0, 1) == 1 ? "\xEF\xBB\xBF" : "";
    draft = mark + draft;

    const std::string label = "draft seed " + std::to_string(seed);
    std::string source;
    const auto fault = GenerateSource(draft, settings, source);
    ASSERT_FALSE(fault) << label << ": " << fault->m_text << "\n" << draft;
    CScratchDir dir;
    ExpectSoundSource(dir, source, expected, forbidden, label);
    EXPECT_EQ(mark + WithoutMadeLines(source, firstMade), draft) << label;
    if (!settings.m_fill) continue;
    for (std::size_t p = firstMade; p < expected.size(); ++p) {
      std::string allowed = *settings.m_fill;
      for (const std::string& word : expected[p].m_words) allowed += word;
      for (std::string row : MadeRows(source, p)) {
        // An ASCII draft takes letters above 0x7F in UTF-8.
        if (IsMultiByteUtf8(source)) ConvertUtf8ToPalmLatin(row);
        EXPECT_EQ(std::string::npos, row.find_first_not_of(allowed))
            << label << ": a letter neither filled in nor of a word in " << row;
      }
    }
  }
}

}  // namespace
