// Writes one of the benchmark's sources, the same bytes on every machine:
// the random numbers come from a fixed seed through our own generator, as
// the standard library's distributions differ between implementations.
//
//   plexary_generate_source KIND DIVISOR PATH
//
// KIND is one of those Usage lists (bench/README.md says what each holds);
// DIVISOR 1 gives the full source, 2 the one with half of everything, to
// show how the cost grows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "random.h"

namespace {

constexpr int kShortestWord = 3;
constexpr int kLongestWord = 15;
// The most words a word section holds, and placements a puzzle holds.
constexpr int kMaxWords = 65535;
constexpr int kBigSide = 255;
constexpr int kSmallSide = 15;
constexpr int kSmallPuzzles = 2000;
constexpr int kWordsPerSmallPuzzle = 20;
constexpr int kWordsBesidePuzzles = 5000;
constexpr int kHostilePuzzles = 400;
constexpr int kWordsPerHostilePuzzle = 3;
constexpr int kFewestLettersBeforeB = 64;
constexpr int kSparseGrids = 1000;
constexpr int kWordsPerSparseGrid = 50;

constexpr int kColumnSteps[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kRowSteps[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

int Halved(int count, int divisor) { return (count + divisor - 1) / divisor; }

void AppendWordLines(std::string& out, CRandom& random, int count) {
  out += "#words\n";
  for (int i = 0; i < count; ++i) {
    const int length = random.Between(kShortestWord, kLongestWord);
    for (int j = 0; j < length; ++j) out += random.Letter('a');
    out += '\t';
    // Letters and spaces, a letter at each end: the reader would cut
    // trailing blanks, which would blur the measured size.
    const int textLength = random.Between(20, 60);
    for (int j = 0; j < textLength; ++j) {
      const bool space = j > 0 && j + 1 < textLength && random.Between(0, 5) == 0;
      out += space ? ' ' : random.Letter('a');
    }
    out += '\n';
  }
}

struct CGrid {
  int m_width = 0;
  int m_height = 0;
  std::vector<char> m_letters;
  char At(int column, int row) const {
    return m_letters[static_cast<std::size_t>(row * m_width + column)];
  }
};

CGrid RandomGrid(CRandom& random, int width, int height) {
  CGrid grid{width, height, {}};
  grid.m_letters.resize(static_cast<std::size_t>(width * height));
  for (char& letter : grid.m_letters) letter = random.Letter('A');
  return grid;
}

// A word read off the grid from a random cell in a random direction, so
// that every puzzle word is there to be found.
std::string CutWord(const CGrid& grid, CRandom& random) {
  for (;;) {
    const int column = random.Between(0, grid.m_width - 1);
    const int row = random.Between(0, grid.m_height - 1);
    const int direction = random.Between(0, 7);
    const int length = random.Between(kShortestWord, kLongestWord);
    const int lastColumn = column + (length - 1) * kColumnSteps[direction];
    const int lastRow = row + (length - 1) * kRowSteps[direction];
    if (lastColumn < 0 || lastColumn >= grid.m_width || lastRow < 0 || lastRow >= grid.m_height)
      continue;
    std::string word;
    for (int i = 0; i < length; ++i)
      word += grid.At(column + i * kColumnSteps[direction], row + i * kRowSteps[direction]);
    return word;
  }
}

void AppendPuzzle(std::string& out, CRandom& random, const std::string& name, int width, int height,
                  int words) {
  const CGrid grid = RandomGrid(random, width, height);
  out += "#puzzle \"" + name + "\"\n";
  for (int row = 0; row < height; ++row) {
    out.append(&grid.m_letters[static_cast<std::size_t>(row * width)],
               static_cast<std::size_t>(width));
    out += '\n';
  }
  out += "#puzzle_words\n";
  for (int i = 0; i < words; ++i) out += CutWord(grid, random) + '\n';
  out += "#puzzle_end\n";
}

std::string WordsSource(int divisor) {
  CRandom random(0x776F726473ULL);
  std::string out;
  AppendWordLines(out, random, Halved(kMaxWords, divisor));
  return out;
}

// Accented letters of French, German and Spanish words, as their code
// points: each is one byte in 8-bit and two in UTF-8.
constexpr unsigned char kAccented[] = {0xE0, 0xE2, 0xE4, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB,
                                       0xEE, 0xEF, 0xF1, 0xF4, 0xF6, 0xF9, 0xFB, 0xFC};

// The word list with a quarter of its letters accented, in UTF-8 or, the
// same text, in 8-bit: the two convert to the same records.
std::string AccentedWordsSource(int divisor, bool utf8) {
  CRandom random(0x616363656E74ULL);
  std::string out = "#words\n";
  const auto letter = [&] {
    if (random.Between(0, 3) != 0) {
      out += random.Letter('a');
      return;
    }
    const unsigned char accented = kAccented[random.Below(sizeof kAccented)];
    if (utf8) {
      out += static_cast<char>(0xC0 | accented >> 6);
      out += static_cast<char>(0x80 | (accented & 0x3F));
    } else {
      out += static_cast<char>(accented);
    }
  };
  for (int i = 0, count = Halved(kMaxWords, divisor); i < count; ++i) {
    const int length = random.Between(kShortestWord, kLongestWord);
    for (int j = 0; j < length; ++j) letter();
    out += '\t';
    const int textLength = random.Between(20, 60);
    for (int j = 0; j < textLength; ++j) {
      if (j > 0 && j + 1 < textLength && random.Between(0, 5) == 0) {
        out += ' ';
      } else {
        letter();
      }
    }
    out += '\n';
  }
  return out;
}

// The plain word list with one UTF-8 letter in its first or its last
// word, or with a byte order mark in front: a source that is UTF-8 though
// all but a line of it is ASCII.
std::string WordsWithOneUtf8Letter(int divisor, std::string_view where) {
  std::string out = WordsSource(divisor);
  if (where == "bom") return "\xEF\xBB\xBF" + out;
  const std::size_t at =
      where == "first" ? out.find('\n') + 1 : out.rfind('\n', out.size() - 2) + 1;
  out.replace(at, 1, "\xC3\xA9");
  return out;
}

// Word lines near the longest a line may be, 480 to 511 bytes: few lines,
// many bytes each.
std::string LongWordLinesSource(int divisor) {
  CRandom random(0x6C6F6E67ULL);
  std::string out = "#words\n";
  for (int i = 0, count = Halved(kMaxWords, divisor); i < count; ++i) {
    const int length = random.Between(kShortestWord, kLongestWord);
    for (int j = 0; j < length; ++j) out += random.Letter('a');
    out += '\t';
    const int textLength = random.Between(480, 511) - length - 1;
    for (int j = 0; j < textLength; ++j) {
      const bool space = j > 0 && j + 1 < textLength && random.Between(0, 5) == 0;
      out += space ? ' ' : random.Letter('a');
    }
    out += '\n';
  }
  return out;
}

std::string BigPuzzleSource(int divisor) {
  CRandom random(0x626967ULL);
  std::string out;
  AppendPuzzle(out, random, "Big", kBigSide, Halved(kBigSide, divisor), Halved(kMaxWords, divisor));
  return out;
}

std::string ManyPuzzlesSource(int divisor) {
  CRandom random(0x6D616E79ULL);
  std::string out;
  const int puzzles = Halved(kSmallPuzzles, divisor);
  for (int i = 0; i < puzzles; ++i)
    AppendPuzzle(out, random, "Puzzle " + std::to_string(i + 1), kSmallSide, kSmallSide,
                 kWordsPerSmallPuzzle);
  AppendWordLines(out, random, Halved(kWordsBesidePuzzles, divisor));
  return out;
}

// Grids on which a search that tries start after start takes minutes: one
// letter with a single B, and two letters at random, with words that agree
// with the grid for long stretches at thousands of starts.
std::string OneLetterGrid(int bColumn, int bRow) {
  std::string out = "#puzzle \"A\"\n";
  for (int row = 0; row < kBigSide; ++row) {
    std::string line(static_cast<std::size_t>(kBigSide), 'A');
    if (row == bRow) line[static_cast<std::size_t>(bColumn)] = 'B';
    out += line + '\n';
  }
  return out + "#puzzle_words\n";
}

std::string OneLongWordRepeated(int divisor) {
  std::string out = OneLetterGrid(200, 100);
  const std::string word = std::string(127, 'A') + "B\n";
  for (int i = 0; i < Halved(10'000, divisor); ++i) out += word;
  return out + "#puzzle_end\n";
}

std::string WordsAroundTheB(int divisor) {
  std::string out = OneLetterGrid(127, 127);
  const int side = Halved(128, divisor);
  for (int before = 0; before < side; ++before) {
    for (int after = 0; after < 128; ++after)
      out += std::string(static_cast<std::size_t>(before), 'A') + 'B' +
             std::string(static_cast<std::size_t>(after), 'A') + '\n';
  }
  return out + "#puzzle_end\n";
}

std::string LongWordsOfTwoLetters(int divisor) {
  CRandom random(0x74776FULL);
  CGrid grid = RandomGrid(random, kBigSide, kBigSide);
  for (char& letter : grid.m_letters) letter = (letter & 1) != 0 ? 'B' : 'A';
  std::string out = "#puzzle \"AB\"\n";
  for (int row = 0; row < kBigSide; ++row) {
    out.append(&grid.m_letters[static_cast<std::size_t>(row * kBigSide)],
               static_cast<std::size_t>(kBigSide));
    out += '\n';
  }
  out += "#puzzle_words\n";
  // Long words read off the grid; a repeat is passed over by the converter.
  for (int i = 0; i < Halved(kMaxWords, divisor); ++i) {
    const int column = random.Between(0, kBigSide - 1);
    const int direction = random.Between(0, 7);
    std::string word;
    for (int c = column, r = random.Between(0, kBigSide - 1);
         word.size() < 200 && c >= 0 && c < kBigSide && r >= 0 && r < kBigSide;
         c += kColumnSteps[direction], r += kRowSteps[direction])
      word += grid.At(c, r);
    out += word + '\n';
  }
  return out + "#puzzle_end\n";
}

// Puzzles that each defeat the scans and the index anew: a grid of A with
// one B at a random cell, and three words of A ending in that B, read
// toward it from far off in random directions.
std::string HostilePuzzles(int divisor) {
  CRandom random(0x686F7374ULL);
  std::string out;
  for (int puzzle = 0; puzzle < Halved(kHostilePuzzles, divisor); ++puzzle) {
    const int bColumn = random.Between(0, kBigSide - 1);
    const int bRow = random.Between(0, kBigSide - 1);
    out += "#puzzle \"" + std::to_string(puzzle + 1) + "\"\n";
    for (int row = 0; row < kBigSide; ++row) {
      std::string line(static_cast<std::size_t>(kBigSide), 'A');
      if (row == bRow) line[static_cast<std::size_t>(bColumn)] = 'B';
      out += line + '\n';
    }
    out += "#puzzle_words\n";
    for (int word = 0; word < kWordsPerHostilePuzzle;) {
      // The As before the B, as many as the grid holds that way from it.
      const int direction = random.Between(0, 7);
      int before = 0;
      for (int c = bColumn - kColumnSteps[direction], r = bRow - kRowSteps[direction];
           c >= 0 && c < kBigSide && r >= 0 && r < kBigSide;
           c -= kColumnSteps[direction], r -= kRowSteps[direction])
        ++before;
      if (before < kFewestLettersBeforeB) continue;
      out += std::string(static_cast<std::size_t>(random.Between(kFewestLettersBeforeB, before)),
                         'A') +
             "B\n";
      ++word;
    }
    out += "#puzzle_end\n";
  }
  return out;
}

// Large grids with a handful of words each: too few to pay for an index.
std::string SparseGrids(int divisor) {
  CRandom random(0x737061727365ULL);
  std::string out;
  for (int i = 0; i < Halved(kSparseGrids, divisor); ++i)
    AppendPuzzle(out, random, "Sparse " + std::to_string(i + 1), kBigSide, kBigSide,
                 kWordsPerSparseGrid);
  return out;
}

// Long words crossing one another many times over: what a page that
// spelt every word in each of its cells made quadratic. The half has the
// same number of words of half the length, so that a page linear in its
// size takes half the work, and one quadratic in the length a quarter.
std::string LongWordsSource(int divisor) {
  CRandom random(0x6C6F6E67ULL);
  const CGrid grid = RandomGrid(random, kBigSide, kBigSide);
  std::string out = "#puzzle \"Long\"\n";
  for (int row = 0; row < kBigSide; ++row) {
    out.append(&grid.m_letters[static_cast<std::size_t>(row * kBigSide)],
               static_cast<std::size_t>(kBigSide));
    out += '\n';
  }
  out += "#puzzle_words\n";
  const int shortest = Halved(200, divisor);
  const int longest = Halved(255, divisor);
  for (int i = 0; i < 16'000; ++i) {
    for (;;) {
      const int length = random.Between(shortest, longest);
      const int direction = random.Between(0, 7);
      const int column = random.Between(0, kBigSide - 1);
      const int row = random.Between(0, kBigSide - 1);
      const int lastColumn = column + (length - 1) * kColumnSteps[direction];
      const int lastRow = row + (length - 1) * kRowSteps[direction];
      if (lastColumn < 0 || lastColumn >= kBigSide || lastRow < 0 || lastRow >= kBigSide) continue;
      for (int k = 0; k < length; ++k)
        out += grid.At(column + k * kColumnSteps[direction], row + k * kRowSteps[direction]);
      out += '\n';
      break;
    }
  }
  return out + "#puzzle_end\n";
}

// The most puzzles a catalogue counts, each small.
std::string MostPuzzlesSource(int divisor) {
  CRandom random(0x6D6F7374ULL);
  std::string out;
  const int puzzles = Halved(kMaxWords, divisor);
  for (int i = 0; i < puzzles; ++i) AppendPuzzle(out, random, "P" + std::to_string(i + 1), 6, 6, 4);
  return out;
}

// Grids of the largest size, a hundred of them, with a few words each:
// pages of many cells.
std::string LargeGridsSource(int divisor) {
  CRandom random(0x6772696473ULL);
  std::string out;
  const int grids = Halved(100, divisor);
  for (int i = 0; i < grids; ++i)
    AppendPuzzle(out, random, "Grid " + std::to_string(i + 1), kBigSide, kBigSide, 20);
  return out;
}

int Usage() {
  std::cerr << "Usage: plexary_generate_source words|words-utf8|words-8bit|words-utf8-first|"
               "words-utf8-last|words-bom|long-lines|big-puzzle|many-puzzles|"
               "one-b-repeated|one-b-around|two-letters|hostile-puzzles|sparse-grids|"
               "long-words|most-puzzles|large-grids DIVISOR PATH\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string_view kind = argv[1];
  const int divisor = std::atoi(argv[2]);
  if (divisor < 1) return Usage();
  std::string source;
  if (kind == "words") {
    source = WordsSource(divisor);
  } else if (kind == "words-utf8" || kind == "words-8bit") {
    source = AccentedWordsSource(divisor, kind == "words-utf8");
  } else if (kind == "words-utf8-first" || kind == "words-utf8-last" || kind == "words-bom") {
    source = WordsWithOneUtf8Letter(divisor, kind.substr(kind.rfind('-') + 1));
  } else if (kind == "long-lines") {
    source = LongWordLinesSource(divisor);
  } else if (kind == "big-puzzle") {
    source = BigPuzzleSource(divisor);
  } else if (kind == "many-puzzles") {
    source = ManyPuzzlesSource(divisor);
  } else if (kind == "one-b-repeated") {
    source = OneLongWordRepeated(divisor);
  } else if (kind == "one-b-around") {
    source = WordsAroundTheB(divisor);
  } else if (kind == "two-letters") {
    source = LongWordsOfTwoLetters(divisor);
  } else if (kind == "hostile-puzzles") {
    source = HostilePuzzles(divisor);
  } else if (kind == "sparse-grids") {
    source = SparseGrids(divisor);
  } else if (kind == "long-words") {
    source = LongWordsSource(divisor);
  } else if (kind == "most-puzzles") {
    source = MostPuzzlesSource(divisor);
  } else if (kind == "large-grids") {
    source = LargeGridsSource(divisor);
  } else {
    return Usage();
  }
  std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
  file.write(source.data(), static_cast<std::streamsize>(source.size()));
  file.close();
  if (!file) {
    std::cerr << "Couldn't write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
