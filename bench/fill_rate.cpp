// The fill rate plexary-generate reaches: for COUNT random puzzles of
// SIDE x SIDE, words of 4 to 8 random letters (none inside another) are
// put in one after another, each time into a new grid of the same seed,
// until one does not fit; the rate is the letters of the words that fit
// over the cells. Prints the share of puzzles that reached at least 80,
// 90 and 95 % and the lowest, median and highest rate, the same on every
// machine (our own random numbers, fixed seeds).
//
//   plexary_fill_rate SIDE COUNT [THREADS]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "generate/generator.h"
#include "random.h"

namespace {

std::string Reversed(const std::string& word) { return {word.rbegin(), word.rend()}; }

bool Overlaps(const std::string& a, const std::string& b) {
  return a.find(b) != std::string::npos || b.find(a) != std::string::npos ||
         a.find(Reversed(b)) != std::string::npos || b.find(Reversed(a)) != std::string::npos;
}

// Enough words to pass every cell, none inside another either way round.
std::vector<std::string> WordsFor(std::uint64_t seed, int side) {
  CRandom random(seed);
  std::vector<std::string> words;
  std::size_t letters = 0;
  while (letters < static_cast<std::size_t>(side * side) * 12 / 10) {
    std::string word;
    for (int i = random.Between(4, 8); i > 0; --i) word.push_back(random.Letter('A'));
    if (std::any_of(words.begin(), words.end(),
                    [&](const std::string& other) { return Overlaps(word, other); }))
      continue;
    words.push_back(word);
    letters += word.size();
  }
  return words;
}

bool Fits(const std::vector<std::string>& words, std::size_t count, int side, std::uint64_t seed) {
  std::string draft =
      "#puzzle \"P\" " + std::to_string(side) + "x" + std::to_string(side) + "\n#puzzle_words\n";
  for (std::size_t i = 0; i < count; ++i) draft += words[i] + "\n";
  draft += "#puzzle_end\n";
  CGenerateSettings settings;
  settings.m_seed = seed;
  std::string source;
  return !GenerateSource(draft, settings, source).m_fault;
}

// The rate the words of puzzle `seed` reach, in per mille.
int RateOf(std::uint64_t seed, int side) {
  const std::vector<std::string> words = WordsFor(seed, side);
  const std::size_t cells = static_cast<std::size_t>(side * side);
  std::size_t count = 0;
  std::size_t letters = 0;
  // Up to 60 % of the cells every puzzle takes; from there on word by word.
  while (count < words.size() && (letters + words[count].size()) * 10 <= cells * 6)
    letters += words[count++].size();
  while (count < words.size() && Fits(words, count + 1, side, seed))
    letters += words[count++].size();
  return static_cast<int>(letters * 1000 / cells);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Usage: plexary_fill_rate SIDE COUNT [THREADS]\n");
    return 2;
  }
  const int side = std::stoi(argv[1]);
  const int count = std::stoi(argv[2]);
  const int threads = argc > 3 ? std::stoi(argv[3]) : 8;
  std::vector<int> rates(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int i; (i = next++) < count;)
        rates[static_cast<std::size_t>(i)] = RateOf(static_cast<std::uint64_t>(i) + 1, side);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::sort(rates.begin(), rates.end());
  const auto share = [&](int atLeast) {
    return 100.0 *
           static_cast<double>(std::count_if(rates.begin(), rates.end(),
                                             [&](int rate) { return rate >= atLeast; })) /
           count;
  };
  std::printf("%d %.1f %.1f %.1f %.1f %.1f %.1f\n", side, share(800), share(900), share(950),
              rates.front() / 10.0, rates[rates.size() / 2] / 10.0, rates.back() / 10.0);
  return 0;
}
