// Nothing lost: for many generated sources, the database holds every word
// line of the source exactly once, in source order within its bucket,
// cleaned up as the options say and with its text, and every puzzle word at
// a placement that reads it in the grid, a repeated word once. The
// generator keeps what it wrote and where it hid each word, so the
// expectation never comes from the converter or from reading the source
// back; the output is read with plexary-inspect's independent decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "inspect/database_decoder.h"
#include "inspect/source_round_trip.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"
#include "support/unicode_case.h"

namespace {

constexpr std::uint32_t kSeed = 4004;
constexpr int kCases = 400;

// Bytes of the handheld's character set above ASCII that every case may
// use; a UTF-8 case writes them as U+00A0-U+00FF, whose numbers they keep.
constexpr std::string_view kUpperLetters = "\xa0\xc9\xdc\xe9\xf1\xff";
// Palm Latin bytes whose characters have other numbers in Unicode (the
// euro sign, the club suit, ...): only in cases written byte for byte.
constexpr std::string_view kPalmOnlyLetters = "\x80\x8e\x99";

struct CExpectedPuzzle {
  int m_width = 0;
  int m_height = 0;
  std::string m_grid;
  // The distinct words in the order of their first listing, and where the
  // generator hid each one first in the locator's order.
  std::vector<std::string> m_words;
  std::vector<CDecodedPlacement> m_hidden;
};

struct CExpectedEntry {
  std::string m_word;  // cleaned up
  std::string m_text;
};

struct CCase {
  std::string m_source;  // as written to the file
  std::string m_options;
  std::string m_outputName;
  std::string m_name;  // database name
  std::string m_info;
  std::vector<CExpectedPuzzle> m_puzzles;
  std::vector<CExpectedEntry> m_entries;  // in source order
};

// The order in which the locator tries start cells and directions.
std::tuple<int, int, int> SearchOrder(const CDecodedPlacement& p) {
  return {p.m_column, p.m_row, p.m_direction};
}

class CCaseGenerator {
 public:
  CCaseGenerator(std::uint32_t seed, bool utf8) : m_random(seed), m_utf8(utf8) {}

  CCase Generate() {
    CCase c;
    ChooseOptions();
    c.m_options = m_options;
    std::string body;
    const bool titled = Chance(60);
    const std::string title = titled ? "Case " + Letters(1, 30, "abcXYZ019 -") : "source";
    c.m_name = title.substr(0, 31);
    c.m_outputName = title + ".pdb";
    const int puzzles = Below(4);
    const int titleAfter = Below(puzzles + 1);
    for (int p = 0; p < puzzles; ++p) {
      if (titled && p == titleAfter) body += "#title \"" + title + "\"" + LineEnd();
      body += Puzzle(c.m_puzzles.emplace_back());
    }
    if (titled && titleAfter == puzzles) body += "#title \"" + title + "\"" + LineEnd();
    if (Chance(70)) {
      const std::string info = Text(0, 140, "\"");
      c.m_info = info.substr(0, 127);
      body += "#Info \"" + info + "\"" + LineEnd();
    }
    if (puzzles == 0 || Chance(80)) body += Words(c.m_entries, puzzles == 0);
    c.m_source = Encoded(Marker() + body);
    return c;
  }

  const std::set<int>& Directions() const { return m_directions; }

 private:
  int Below(int bound) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(bound)); }
  bool Chance(int percent) { return Below(100) < percent; }
  char Pick(std::string_view from) {
    return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
  }
  std::string Letters(int low, int high, std::string_view from) {
    std::string out;
    for (int n = low + Below(high - low + 1); n > 0; --n) out.push_back(Pick(from));
    return out;
  }
  std::string HighLetters() const {
    return std::string(kUpperLetters) + (m_utf8 ? "" : std::string(kPalmOnlyLetters));
  }
  std::string LineEnd() { return Chance(20) ? "\r\n" : "\n"; }
  // Lines the reader skips: they must not change what is read.
  std::string Filler() {
    if (!Chance(10)) return "";
    static constexpr std::array<std::string_view, 4> kFillers = {"\n", "   \n", "\t\n",
                                                                 "; a remark \"#words\"\n"};
    return std::string(kFillers[static_cast<std::size_t>(Below(4))]);
  }
  // The first line settles how the source is read: a byte that is no UTF-8
  // keeps it byte for byte, a two-byte character or a byte order mark makes
  // it UTF-8.
  std::string Marker() {
    if (!m_utf8) return "; read byte for byte \xff\n";
    return Chance(50) ? "\xef\xbb\xbf; marked\n" : "; caf\xe9\n";
  }
  std::string Encoded(const std::string& palm) const {
    if (!m_utf8) return palm;
    std::string out;
    bool mark = palm.starts_with("\xef\xbb\xbf");
    for (std::size_t i = mark ? 3 : 0; i < palm.size(); ++i) {
      const auto byte = static_cast<unsigned char>(palm[i]);
      if (byte < 0x80) {
        out.push_back(palm[i]);
      } else {
        out.push_back(static_cast<char>(0xC0 | byte >> 6));
        out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      }
    }
    return mark ? "\xef\xbb\xbf" + out : out;
  }

  void ChooseOptions() {
    static constexpr std::array<std::string_view, 5> kCase = {"", "-wl", "-wu", "/wlower",
                                                              "-wupper"};
    const std::size_t caseOption = static_cast<std::size_t>(Below(5));
    m_caseMode = caseOption == 0 ? 0 : (caseOption % 2 == 1 ? 1 : 2);
    std::vector<std::string> options;
    if (caseOption != 0) options.emplace_back(kCase[caseOption]);
    m_strip.clear();
    if (Chance(50)) {
      // On the command line a space is S and a minus M; a later -r
      // replaces an earlier one.
      static constexpr std::string_view kStrippable = " -.'aX\xe9";
      std::string spelled;
      for (int n = 1 + Below(3); n > 0; --n) {
        const char c = Pick(kStrippable);
        m_strip.push_back(c);
        spelled.push_back(c == ' ' ? 'S' : c == '-' ? 'M' : c);
      }
      if (Chance(20)) options.push_back("-rZ");
      options.push_back("-r" + spelled);
    }
    if (Chance(20)) options.push_back("-s");
    std::shuffle(options.begin(), options.end(), m_random);
    // The decoy goes ahead of the strip set it must give way to.
    std::stable_partition(options.begin(), options.end(),
                          [](const std::string& o) { return o == "-rZ"; });
    m_options.clear();
    for (const auto& option : options) m_options += (m_options.empty() ? "" : " ") + option;
  }

  std::string Clean(std::string word) const {
    for (char& c : word) c = CaseByUnicode(c, m_caseMode);
    std::erase_if(word, [this](char c) { return m_strip.find(c) != std::string::npos; });
    return word;
  }

  // A text: anything printable, inner TABs and letters above ASCII, never
  // ending in a TAB (the reader cuts trailing control bytes), never holding
  // `forbidden`.
  std::string Text(int low, int high, std::string_view forbidden = "") {
    const std::string from = " abcdefghij KLMNOP 0123456789 \"#;<&>'.,!?-\t" + HighLetters();
    std::string text = Letters(low, high, from);
    std::erase_if(text,
                  [forbidden](char c) { return forbidden.find(c) != std::string_view::npos; });
    if (!text.empty() && text.back() == '\t') text.back() = '!';
    return text;
  }

  std::string Words(std::vector<CExpectedEntry>& entries, bool needOne) {
    std::string out =
        "#words" + std::string(Chance(20) ? " trailing words are ignored" : "") + LineEnd();
    const int count = (needOne ? 1 : 0) + Below(60);
    for (int n = 0; n < count; ++n) {
      out += Filler();
      std::string core;
      std::string cleaned;
      do {
        core = WordCore();
        cleaned = Clean(core);
      } while (cleaned.empty());
      static constexpr std::array<std::string_view, 4> kLead = {"", " ", "  ", "\x01 "};
      static constexpr std::array<std::string_view, 4> kTrail = {"", " ", "  ", " \x0b"};
      std::string line = std::string(kLead[static_cast<std::size_t>(Below(4))]) + core +
                         std::string(kTrail[static_cast<std::size_t>(Below(4))]);
      std::string text;
      const int form = Below(10);
      if (form == 0) {
        line += "\t";  // the reader cuts it: an empty text
      } else if (form > 1) {
        text = Text(0, 60);
        line += "\t" + text;
      } else {
        // No TAB: the trailing blanks stay on the line but not in the word.
      }
      entries.push_back({cleaned, text});
      const bool last = n + 1 == count;
      out += line + (last && Chance(30) ? "" : LineEnd());
    }
    return out;
  }

  // A word whose first and last bytes are visible, so that only the
  // padding around it is trimmed.
  std::string WordCore() {
    if (Chance(5)) {
      static constexpr std::array<std::string_view, 4> kLookalikes = {"#title", "#words",
                                                                      "#puzzle_end", "#Info"};
      return std::string(kLookalikes[static_cast<std::size_t>(Below(4))]);
    }
    const std::string visible = "abcdefxyzABCXYZ019-.'" + HighLetters();
    std::string core = Letters(1, 1, visible);
    if (Chance(70)) core += Letters(0, 10, visible + "  ") + Letters(1, 1, visible);
    return core;
  }

  std::string Puzzle(CExpectedPuzzle& puzzle) {
    const std::string letters = Letters(2, 8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + HighLetters());
    const int width = 1 + Below(Chance(10) ? 40 : 16);
    const int height = 1 + Below(Chance(10) ? 40 : 16);
    puzzle.m_width = width;
    puzzle.m_height = height;
    std::string grid = Letters(width * height, width * height, letters);
    std::vector<bool> fixed(grid.size(), false);

    std::vector<std::string> listed;
    std::map<std::string, CDecodedPlacement> firstHidden;
    for (int k = Below(12); k > 0; --k) {
      if (!listed.empty() && Chance(15)) {
        listed.push_back(listed[static_cast<std::size_t>(Below(static_cast<int>(listed.size())))]);
        continue;
      }
      std::string word;
      CDecodedPlacement where;
      if (!Hide(grid, fixed, width, height, letters, word, where)) continue;
      listed.push_back(word);
      const auto [it, fresh] = firstHidden.emplace(word, where);
      if (!fresh && SearchOrder(where) < SearchOrder(it->second)) it->second = where;
    }
    puzzle.m_grid = grid;
    for (const auto& word : listed) {
      if (std::find(puzzle.m_words.begin(), puzzle.m_words.end(), word) != puzzle.m_words.end())
        continue;
      puzzle.m_words.push_back(word);
      puzzle.m_hidden.push_back(firstHidden.at(word));
    }

    std::string out = "#puzzle \"" + Letters(0, 12, "abc xyz;#") + "\"" + LineEnd();
    for (int row = 0; row < height; ++row)
      out += Filler() +
             grid.substr(static_cast<std::size_t>(row * width), static_cast<std::size_t>(width)) +
             LineEnd();
    if (!listed.empty() || Chance(50)) {
      out += "#puzzle_words" + LineEnd();
      for (const auto& word : listed) out += Filler() + word + LineEnd();
    }
    return out + "#puzzle_end" + LineEnd();
  }

  // Hides a word along a run that fits in the grid, in a direction taken
  // in turn so that the cases cover all eight: the letters already there,
  // or new ones. False when no run of that direction was found.
  bool Hide(std::string& grid, std::vector<bool>& fixed, int width, int height,
            std::string_view letters, std::string& word, CDecodedPlacement& where) {
    const auto direction = static_cast<std::uint8_t>(m_nextDirection++ % 8);
    const CCompassStep step = kCompassSteps[direction];
    for (int attempt = 0; attempt < 20; ++attempt) {
      const int length = 1 + Below(8);
      const int column = Below(width);
      const int row = Below(height);
      const int lastColumn = column + (length - 1) * step.m_column;
      const int lastRow = row + (length - 1) * step.m_row;
      if (lastColumn < 0 || lastColumn >= width || lastRow < 0 || lastRow >= height) continue;
      // New letters only where no earlier word holds the cell, so every
      // word stays where it was hidden.
      const bool fresh = Chance(60);
      std::string candidate;
      for (int i = 0; i < length; ++i) {
        const auto cell =
            static_cast<std::size_t>((row + i * step.m_row) * width + column + i * step.m_column);
        candidate.push_back(fresh && !fixed[cell] ? Pick(letters) : grid[cell]);
      }
      for (int i = 0; i < length; ++i) {
        const auto cell =
            static_cast<std::size_t>((row + i * step.m_row) * width + column + i * step.m_column);
        grid[cell] = candidate[static_cast<std::size_t>(i)];
        fixed[cell] = true;
      }
      word = candidate;
      where = {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row),
               static_cast<std::uint8_t>(length), direction};
      m_directions.insert(direction);
      return true;
    }
    return false;
  }

  std::mt19937 m_random;
  bool m_utf8;
  int m_caseMode = 0;
  std::string m_strip;
  std::string m_options;
  unsigned m_nextDirection = 0;
  std::set<int> m_directions;
};

void ExpectPuzzles(const CCase& c, const CDecodedCatalogue& catalogue) {
  ASSERT_EQ(c.m_puzzles.size(), catalogue.m_puzzles.size());
  for (std::size_t p = 0; p < c.m_puzzles.size(); ++p) {
    SCOPED_TRACE("puzzle " + std::to_string(p + 1));
    const CExpectedPuzzle& expected = c.m_puzzles[p];
    const CDecodedPuzzle& puzzle = catalogue.m_puzzles[p];
    EXPECT_EQ(expected.m_width, puzzle.m_width);
    EXPECT_EQ(expected.m_height, puzzle.m_height);
    EXPECT_EQ(expected.m_grid, puzzle.m_grid);
    ASSERT_EQ(expected.m_words.size(), puzzle.m_placements.size());
    for (std::size_t k = 0; k < expected.m_words.size(); ++k) {
      const CDecodedPlacement& found = puzzle.m_placements[k];
      EXPECT_EQ(expected.m_words[k], SpellPlacement(puzzle, found)) << "word " << k + 1;
      // The locator takes the first occurrence, which is never behind the
      // one the generator made.
      EXPECT_LE(SearchOrder(found), SearchOrder(expected.m_hidden[k])) << expected.m_words[k];
    }
  }
}

void ExpectBuckets(const CCase& c, const CDecodedDatabase& database) {
  std::map<std::size_t, std::vector<CExpectedEntry>> byLength;
  for (const auto& entry : c.m_entries) byLength[entry.m_word.size()].push_back(entry);
  const std::size_t longest = byLength.empty() ? 0 : byLength.rbegin()->first;
  EXPECT_EQ(c.m_entries.size(), database.m_catalogue.m_wordCount);
  ASSERT_EQ(longest, database.m_buckets.size());
  for (const CDecodedBucket& bucket : database.m_buckets) {
    SCOPED_TRACE("bucket " + std::to_string(bucket.m_wordLength));
    const auto& expected = byLength[bucket.m_wordLength];
    ASSERT_EQ(expected.size(), bucket.m_entries.size());
    for (std::size_t e = 0; e < expected.size(); ++e) {
      EXPECT_EQ(expected[e].m_word, bucket.m_entries[e].m_word) << "entry " << e + 1;
      EXPECT_EQ(expected[e].m_text, bucket.m_entries[e].m_text) << "entry " << e + 1;
    }
  }
}

bool EndsInBlank(const std::string& word) {
  const auto blank = [](char c) { return c >= 0x01 && c <= 0x20; };
  return blank(word.front()) || blank(word.back());
}

}  // namespace

TEST(NothingLost, EveryWordLineAndPuzzleWordComesBack) {
  std::set<int> directions;
  for (int n = 0; n < kCases; ++n) {
    const bool utf8 = n % 3 == 2;
    CCaseGenerator generator(kSeed + static_cast<std::uint32_t>(n), utf8);
    const CCase c = generator.Generate();
    directions.insert(generator.Directions().begin(), generator.Directions().end());
    SCOPED_TRACE("case " + std::to_string(n) + (utf8 ? " (UTF-8)" : "") + ", options \"" +
                 c.m_options + "\", source:\n" + c.m_source);

    CScratchDir dir;
    const CMemoryConversion run = ConvertInMemory(dir, c.m_source, c.m_options);
    ASSERT_EQ(0, run.m_status) << run.Last();
    CDecodedDatabase database;
    CDecodeError error;
    ASSERT_TRUE(DecodeDatabase(run.Written(c.m_outputName), database, error))
        << DescribeDecodeError(error);
    EXPECT_EQ(c.m_name, database.m_header.m_name);
    EXPECT_EQ(c.m_info, database.m_catalogue.m_info);
    ExpectPuzzles(c, database.m_catalogue);
    ExpectBuckets(c, database);
    if (HasFatalFailure()) return;
  }
  // A guard on the generator itself, so that a change to it cannot quietly
  // leave a direction untried.
  EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}), directions);
}

// Each database, written back as a source by plexary-inspect --source and
// converted without options, is the same file again, whatever options made
// it. Only a bucket word that the strip option left with a blank at one
// end cannot come back, since a source drops those blanks: that database
// is refused.
TEST(NothingLost, EveryDatabaseComesBackFromItsSource) {
  std::set<std::string> madeBack;  // the kinds of options whose output did
  for (int n = 0; n < kCases; ++n) {
    const bool utf8 = n % 3 == 2;
    CCaseGenerator generator(kSeed + static_cast<std::uint32_t>(n), utf8);
    const CCase c = generator.Generate();
    SCOPED_TRACE("case " + std::to_string(n) + (utf8 ? " (UTF-8)" : "") + ", options \"" +
                 c.m_options + "\", source:\n" + c.m_source);

    CScratchDir dir;
    const CConversion run = Convert(dir, c.m_source, c.m_options);
    ASSERT_EQ(0, run.m_status) << run.Last();
    const CSourceRoundTrip trip = ExpectSourceRoundTrip(dir.Read(c.m_outputName));
    const bool unwritable =
        std::any_of(c.m_entries.begin(), c.m_entries.end(),
                    [](const CExpectedEntry& e) { return EndsInBlank(e.m_word); });
    EXPECT_EQ(unwritable, trip.m_refused) << trip.m_refusal;
    if (trip.m_refused) {
      EXPECT_NE(std::string::npos,
                trip.m_refusal.find(" a blank, which a source drops from a word"))
          << trip.m_refusal;
    } else {
      madeBack.insert(c.m_options.empty() ? "none" : "");
      if (c.m_options.find('w') != std::string::npos) madeBack.insert("w");
      if (c.m_options.find('r') != std::string::npos) madeBack.insert("r");
    }
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ((std::set<std::string>{"", "none", "r", "w"}), madeBack);
}
