// Times the check that no word of a puzzle lies inside another, forwards
// or backwards, on COUNT random words of SHORTEST to LONGEST letters (none
// inside another, so the check reads every letter), as plexary-generate
// makes it: by stretches or through the words' automaton, whichever the
// words call for.
//
//   plexary_check_words COUNT SHORTEST LONGEST
//       prints "MILLISECONDS FAULTS WAY"
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "generate/forbidden_words.h"
#include "generate/word_rules.h"
#include "generate/word_windows.h"
#include "random.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Usage: plexary_check_words COUNT SHORTEST LONGEST\n");
    return 2;
  }
  const auto count = static_cast<std::size_t>(std::stoul(argv[1]));
  const int shortest = std::stoi(argv[2]);
  const int longest = std::stoi(argv[3]);
  CRandom random(255);
  std::vector<std::string> words(count);
  std::vector<std::uint32_t> lines(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (int l = random.Between(shortest, longest); l > 0; --l)
      words[i].push_back(random.Letter('A'));
    lines[i] = static_cast<std::uint32_t>(i + 3);
  }
  const CForbiddenWords forbidden;
  const auto start = std::chrono::steady_clock::now();
  const bool byStretches = ComparesByStretches(words);
  std::vector<std::string> reversed;
  CWordAutomaton automaton;
  if (!byStretches) BuildWordsBothWays(words, reversed, automaton);
  const auto fault = CheckPuzzleWords({words, lines}, byStretches ? nullptr : &automaton, forbidden,
                                      "none", false);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.1f %d %s\n", std::chrono::duration<double, std::milli>(elapsed).count(),
              fault ? 1 : 0, byStretches ? "stretches" : "automaton");
  return 0;
}
