/*
 * Works out in its own terms what a source should turn into, makes random sources to try, and
 * checks a decoded database against the result. ModelSource has SignificantLines reduce the bytes
 * to lines, then moves one index over them; ModelPuzzle advances that same index through a puzzle
 * section. FindFirst serves twice: it refuses a puzzle word that its grid lacks, and later gives
 * the placement expected in the database. ExpectDatabaseMatches therefore needs a model for which
 * ModelSource returned true. CGenerator builds its text from one random sequence, so a seed stands
 * for one source.
 */
#include "inspect/inspect_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "support/test_random.h"
#include "support/unicode_case.h"

namespace {

// ---- the source rules, as the converter's user reads them ----

// Bytes 0x80-0xFF are letters of the handheld's character set: visible,
// never cut or trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
// Unlike IsBlank this leaves out the space, so the cut at line ends keeps trailing spaces, and
// "#puzzle_end " stays different from "#puzzle_end".
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }
bool IsVisible(char c) { return !IsBlank(c); }

// The code points of valid UTF-8 `text` (no overlong forms, surrogates or
// values beyond U+10FFFF), or none.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Leads 0x80 to 0xC1 get length 0: they are continuation bytes, or leads that could only start
    // an overlong form of ASCII.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
    // The size test also keeps the loop below from reading past the end when the last sequence is
    // cut short.
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return std::nullopt;
    // The mask leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
    // C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9.
    char32_t point = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = point << 6 | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return std::nullopt;
    points.push_back(point);
    i += length;
  }
  return points;
}

// A UTF-8 source as the bytes of the handheld's character set. Only the
// characters that keep their numbers there are modelled: ASCII and
// U+00A0-U+00FF.
bool FromUtf8(std::string_view source, std::string& bytes, std::string& why) {
  const auto points = DecodeUtf8(source);
  // SignificantLines decodes an unmarked source before it calls this, so a failure here can only
  // come from one with the mark, as the message says.
  if (!points) return why = "a byte order mark before bytes that are not UTF-8", false;
  for (char32_t point : *points) {
    if (point >= 0x80 && (point < 0xA0 || point > 0xFF))
      return why = "a UTF-8 character the model does not map", false;
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(point)));
  }
  return true;
}

// Lines after text-mode reading: CR LF is LF, 0x1A ends the file; trailing
// control bytes cut. Comment and blank lines are kept out. A source that
// starts with a byte order mark, or is UTF-8 with a character beyond ASCII,
// is read as UTF-8.
bool SignificantLines(std::string_view source, std::vector<std::string>& lines, std::string& why) {
  std::string converted;
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  const bool marked = source.starts_with(kByteOrderMark);
  if (marked) source.remove_prefix(kByteOrderMark.size());
  const bool beyondAscii = std::any_of(
      source.begin(), source.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Bytes beyond ASCII that do not decode are no error without the mark: the source is then taken
  // byte for byte.
  if (marked || (beyondAscii && DecodeUtf8(source))) {
    if (!FromUtf8(source, converted, why)) return false;
    // The view now points into `converted`, which is why that string is declared outside this
    // block.
    source = converted;
  }
  // With no 0x1A, find returns npos and substr keeps the whole source.
  source = source.substr(0, source.find('\x1a'));
  std::string text;
  for (std::size_t i = 0; i < source.size(); ++i) {
    // Drops a CR just before an LF and no other: "a\r\r\n" becomes "a\r\n", and the CR left over
    // goes with the trailing control bytes.
    if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
    text.push_back(source[i]);
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Measured before the cut and before comments are dropped, so trailing control bytes count and
    // a long comment is refused too. 510 bytes still pass.
    if (line.size() >= 511) return why = "a line of 511 bytes or more", false;
    // Has to come before the cut, which would remove a NUL at the end of the line unnoticed.
    if (line.find('\0') != std::string::npos) return why = "a NUL byte", false;
    while (!line.empty() && IsControl(line.back())) line.pop_back();
    // Leading blanks are skipped just to find the first visible byte; the line is stored with
    // them, since in a grid row they count as cells.
    const auto first = std::find_if(line.begin(), line.end(), IsVisible);
    if (first == line.end() || *first == ';') continue;
    lines.push_back(line);
  }
  return true;
}

// The text between the first two double quotes; what follows the second is ignored. `capacity`
// counts one byte more than is kept, so 80 keeps at most 79, and it must be at least 1 or the
// subtraction wraps.
std::optional<std::string> Quoted(std::string_view rest, std::size_t capacity) {
  std::size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  if (i == rest.size() || rest[i] != '"') return std::nullopt;
  const std::size_t close = rest.find('"', i + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(i + 1, std::min(close - i - 1, capacity - 1)));
}

// Trims spaces and control bytes at both ends but keeps those inside, so "  ab mno " becomes "ab
// mno". A part of nothing but blanks gives "", which the caller has to refuse.
std::string CleanWord(std::string_view part, int caseMode) {
  while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsBlank(part.back())) part.remove_suffix(1);
  std::string word(part);
  for (char& c : word) c = CaseByUnicode(c, caseMode);
  return word;
}

// Cuts at the first ".txt" wherever it stands, so "a.txt.txt" gives "a". ".TXT" is tried when
// there is no ".txt"; other mixtures of case stay. Without either, min turns npos into the limit
// of 79.
std::string DefaultTitle(std::string_view fileName) {
  std::size_t cut = fileName.find(".txt");
  if (cut == std::string_view::npos) cut = fileName.find(".TXT");
  return std::string(fileName.substr(0, std::min<std::size_t>(cut, 79)));
}

// Expects `i` at the line after "#puzzle" and leaves it on "#puzzle_end", which the caller's loop
// then steps over. Markers must match the whole line, spaces included; any other line is a row or
// a word.
bool ModelPuzzle(const std::vector<std::string>& lines, std::size_t& i, CModelPuzzle& puzzle,
                 std::string& why) {
  bool inWords = false;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "#puzzle_end") return true;
    // Once in the words, a second "#puzzle_words" is taken as a word. A puzzle that ends without
    // this marker may have no rows at all.
    if (!inWords && line == "#puzzle_words") {
      if (puzzle.m_rows.empty()) return why = "puzzle words without rows", false;
      inWords = true;
    } else if (inWords) {
      puzzle.m_words.push_back(line);
    } else {
      if (!puzzle.m_rows.empty() && line.size() != puzzle.m_rows[0].size())
        return why = "rows of different lengths", false;
      puzzle.m_rows.push_back(line);
    }
  }
  return why = "no #puzzle_end", false;
}

// ---- generated sources ----

class CGenerator {
 public:
  explicit CGenerator(unsigned seed) : m_random(seed) {}

  // The seed is also written into the text, so a source that fails a test names the seed that made
  // it.
  std::string Source(unsigned seed) {
    // The byte 0xFF is never UTF-8, so the source is read byte for byte.
    std::string out = "; generated source " + std::to_string(seed) + " \xff\n";
    if (Chance(70))
      out += "#title \"Gen " + std::to_string(seed) + " " + Letters(0, 20, "ABCxyz ") + "\"\n";
    // Up to 140 bytes, while the model keeps 127, so some sources exercise the cut.
    if (Chance(70)) out += "#Info \"" + Printable(0, 140) + "\"\n";
    const int puzzles = Number(0, 3);
    for (int p = 0; p < puzzles; ++p) out += Puzzle();
    // A source without puzzles needs a word to convert.
    if (puzzles == 0 || Chance(80)) out += Words(puzzles == 0 ? 1 : 0);
    return out;
  }

 private:
  int Number(int low, int high) { return m_random.Between(low, high); }
  bool Chance(int percent) { return Number(1, 100) <= percent; }
  char Pick(std::string_view from) {
    return from[static_cast<std::size_t>(Number(0, static_cast<int>(from.size()) - 1))];
  }
  std::string Letters(int low, int high, std::string_view from) {
    std::string out;
    // The count is drawn before the letters; with `low` equal to `high` the length is fixed, as
    // the grid rows need.
    for (int n = Number(low, high); n > 0; --n) out.push_back(Pick(from));
    return out;
  }
  // Printable bytes for texts: markup characters and, inside, bytes of the
  // upper half; never a double quote, which would end a quoted argument.
  std::string Printable(int low, int high) {
    static constexpr std::string_view kBytes =
        "abcdefghijklmnopqrstuvwxyz ABCXYZ 0123456789 <>&';,.!?-\t\xe9\xfc\x80\xa0";
    return Letters(low, high, kBytes);
  }

  std::string Puzzle() {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // With a small alphabet the same letters turn up in many places, which puts the search order
    // of FindFirst to the test.
    const std::string_view alphabet = kAlphabet.substr(0, static_cast<std::size_t>(Number(2, 26)));
    const int width = Number(1, 14);
    const int height = Number(1, 14);
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) rows.push_back(Letters(width, width, alphabet));

    std::string out = "#puzzle \"" + Letters(0, 10, "abc xyz") + "\"\n";
    for (const auto& row : rows) {
      out += row + "\n";
      if (Chance(10)) out += Chance(50) ? "\n" : "; between rows\n";
    }
    const int words = Number(0, 10);
    // Without words, about half the puzzles leave out the "#puzzle_words" marker and the others
    // have an empty list after it.
    if (words == 0 && Chance(50)) return out + "#puzzle_end\n";
    out += "#puzzle_words\n";
    std::vector<std::string> listed;
    for (int k = 0; k < words; ++k) {
      if (!listed.empty() && Chance(15)) {
        out +=
            listed[static_cast<std::size_t>(Number(0, static_cast<int>(listed.size()) - 1))] + "\n";
        continue;
      }
      listed.push_back(WordIn(rows, width, height));
      out += listed.back() + "\n";
    }
    return out + "#puzzle_end\n";
  }

  // The letters along a random run that fits in the grid.
  std::string WordIn(const std::vector<std::string>& rows, int width, int height) {
    // The starting cell lies in the grid, so the word has at least one letter. The edge cuts a run
    // short: in a grid 5 wide, going right from column 3 gives 2 letters. Taking the word from the
    // grid is what makes ModelSource accept it.
    for (;;) {
      int column = Number(0, width - 1);
      int row = Number(0, height - 1);
      const CCompassStep step = kCompassSteps[static_cast<std::size_t>(Number(0, 7))];
      const int length = Number(1, 8);
      std::string word;
      for (int i = 0; i < length; ++i) {
        if (column < 0 || column >= width || row < 0 || row >= height) break;
        word.push_back(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
        column += step.m_column;
        row += step.m_row;
      }
      if (!word.empty()) return word;
    }
  }

  std::string Words(int fewest) {
    std::string out = "#words\n";
    for (int n = Number(fewest, 40); n > 0; --n) {
      if (Chance(8)) out += Chance(50) ? "  \n" : "; a comment\n";
      // The alphabet has no blank, TAB or semicolon, so a word cannot become empty or turn its
      // line into a comment.
      std::string word = Letters(1, 12, "abcdeXYZ019-\xe9");
      if (Chance(10)) word += " " + Letters(1, 3, "mno");
      if (Chance(15)) word = "  " + word + " ";
      out += word;
      // The text may contain further TABs; the model splits at the first one, so they stay in the
      // text unless the cut at the line end takes them.
      if (Chance(85)) out += "\t" + Printable(0, 60);
      out += Chance(20) ? "\r\n" : "\n";
    }
    return out;
  }

  // Each draw moves this one sequence on, so adding, removing or reordering draws changes the
  // sources that existing seeds give.
  CTestRandom m_random;
};

}  // namespace

bool ModelSource(std::string_view source, std::string_view fileName, int caseMode,
                 CSourceModel& model, std::string& why) {
  // Clears what an earlier call left. The file name's title stands until a "#title" replaces it;
  // after a failure the model may be partly filled.
  model = CSourceModel{};
  model.m_title = DefaultTitle(fileName);
  std::vector<std::string> lines;
  if (!SignificantLines(source, lines, why)) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    const std::size_t space = line.find(' ');
    // A space alone ends the directive, so "#title" followed by a TAB is an unknown directive.
    const std::string_view token = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    if (token == "#title" || token == "#Info") {
      const auto argument = Quoted(rest, token == "#title" ? 80 : 128);
      if (!argument) return why = "a bad " + std::string(token), false;
      (token == "#title" ? model.m_title : model.m_info) = *argument;
    } else if (token == "#puzzle") {
      // The name must be well formed but is not kept in the model.
      if (!Quoted(rest, 80)) return why = "a bad puzzle name", false;
      CModelPuzzle puzzle;
      if (!ModelPuzzle(lines, ++i, puzzle, why)) return false;
      for (const auto& word : puzzle.m_words)
        if (!FindFirst(puzzle.m_rows, word)) return why = "a word not in its grid", false;
      model.m_puzzles.push_back(std::move(puzzle));
    } else if (token == "#words") {
      // The word section runs to the end of the source, so a line that looks like a directive here
      // is a word.
      for (++i; i < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        CModelWord word{CleanWord(std::string_view(lines[i]).substr(0, tab), caseMode),
                        tab == std::string::npos ? "" : lines[i].substr(tab + 1)};
        // Happens when a line starts with a TAB: nothing is left in front of it.
        if (word.m_word.empty()) return why = "an empty word", false;
        model.m_words.push_back(std::move(word));
      }
    } else {
      return why = "an unknown directive", false;
    }
  }
  if (model.m_puzzles.empty() && model.m_words.empty())
    return why = "neither puzzles nor words", false;
  return true;
}

// Rows must be of equal length, as the first gives the width. A one-letter word matches in each
// direction and so gets direction 0; an empty word matches the first cell of any grid that has
// one.
std::optional<CDecodedPlacement> FindFirst(const std::vector<std::string>& rows,
                                           std::string_view word) {
  const int height = static_cast<int>(rows.size());
  const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
  for (int column = 0; column < width; ++column) {
    for (int row = 0; row < height; ++row) {
      for (std::uint8_t direction = 0; direction < 8; ++direction) {
        const CCompassStep step = kCompassSteps[direction];
        bool matches = true;
        for (std::size_t i = 0; i < word.size() && matches; ++i) {
          const int c = column + static_cast<int>(i) * step.m_column;
          const int r = row + static_cast<int>(i) * step.m_row;
          // The bounds come first, so that && keeps the lookup inside the grid.
          matches = c >= 0 && c < width && r >= 0 && r < height &&
                    rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == word[i];
        }
        if (matches)
          return CDecodedPlacement{static_cast<std::uint8_t>(column),
                                   static_cast<std::uint8_t>(row),
                                   static_cast<std::uint8_t>(word.size()), direction};
      }
    }
  }
  return std::nullopt;
}

// A failed ASSERT leaves the function, so the indexing after it can rely on equal sizes; a failed
// EXPECT lets the comparison go on.
void ExpectDatabaseMatches(const CSourceModel& model, const CDecodedDatabase& database) {
  EXPECT_EQ(model.m_title.substr(0, 31), database.m_header.m_name);
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  EXPECT_EQ(model.m_info, catalogue.m_info);
  EXPECT_EQ(model.m_puzzles.size(), catalogue.m_puzzleCount);
  ASSERT_EQ(model.m_puzzles.size(), catalogue.m_puzzles.size());
  for (std::size_t p = 0; p < model.m_puzzles.size(); ++p) {
    SCOPED_TRACE("puzzle " + std::to_string(p + 1));
    const CModelPuzzle& expected = model.m_puzzles[p];
    const CDecodedPuzzle& puzzle = catalogue.m_puzzles[p];
    std::string grid;
    for (const auto& row : expected.m_rows) grid += row;
    EXPECT_EQ(expected.m_rows.empty() ? 0u : expected.m_rows[0].size(), puzzle.m_width);
    EXPECT_EQ(expected.m_rows.size(), puzzle.m_height);
    EXPECT_EQ(grid, puzzle.m_grid);
    std::vector<CDecodedPlacement> placements;
    std::vector<std::string> words;
    for (const auto& word : expected.m_words) {
      // The dereference relies on ModelSource having refused words that are not in the grid.
      const CDecodedPlacement placement = *FindFirst(expected.m_rows, word);
      if (std::find(placements.begin(), placements.end(), placement) != placements.end())
        continue;  // a repeated word is listed once
      placements.push_back(placement);
      words.push_back(word);
    }
    EXPECT_EQ(placements, puzzle.m_placements);
    // The lists must agree before the loop below pairs words with placements by index.
    if (placements != puzzle.m_placements) continue;
    for (std::size_t k = 0; k < words.size(); ++k)
      EXPECT_EQ(words[k], SpellPlacement(puzzle, puzzle.m_placements[k]));
  }

  EXPECT_EQ(model.m_words.size(), catalogue.m_wordCount);
  // Groups by length and keeps the source order within each group, the order the entries are
  // compared in.
  std::map<std::size_t, std::vector<CModelWord>> byLength;
  for (const auto& word : model.m_words) byLength[word.m_word.size()].push_back(word);
  const std::size_t longest = byLength.empty() ? 0 : byLength.rbegin()->first;
  ASSERT_EQ(longest, database.m_buckets.size());
  for (std::size_t n = 1; n <= longest; ++n) {
    SCOPED_TRACE("bucket " + std::to_string(n));
    const CDecodedBucket& bucket = database.m_buckets[n - 1];
    EXPECT_EQ(n, bucket.m_wordLength);
    // Lengths without words get an empty list here. With words of 3 and 5 letters, five buckets
    // are expected, and 1, 2 and 4 must be empty.
    const auto& expected = byLength[n];
    ASSERT_EQ(expected.size(), bucket.m_entries.size());
    for (std::size_t e = 0; e < expected.size(); ++e) {
      EXPECT_EQ(expected[e].m_word, bucket.m_entries[e].m_word);
      EXPECT_EQ(expected[e].m_text, bucket.m_entries[e].m_text);
    }
  }
}

std::string GenerateSource(unsigned seed) { return CGenerator(seed).Source(seed); }
