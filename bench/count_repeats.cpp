// Counts, in a source, the puzzle words that read more than once in their
// grid (over all eight directions, a palindrome's two readings counted as
// one) and those that do not read at all, so that two generators are held
// to the same search:
//
//   plexary_count_repeats SOURCE   prints "PUZZLES WORDS REPEATED MISSING"
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "support/reference_search.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: plexary_count_repeats SOURCE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string line;
  enum { kOutside, kRows, kWords } state = kOutside;
  CPuzzle grid;
  std::size_t puzzles = 0, words = 0, repeated = 0, missing = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (state == kOutside && line.rfind("#puzzle ", 0) == 0) {
      grid = CPuzzle{};
      state = kRows;
    } else if (state != kOutside && line == "#puzzle_end") {
      ++puzzles;
      state = kOutside;
    } else if (state == kRows && line == "#puzzle_words") {
      state = kWords;
    } else if (state == kRows) {
      grid.m_width = static_cast<std::int32_t>(line.size());
      ++grid.m_height;
      AppendBytes(grid.m_grid, line);
    } else if (state == kWords) {
      ++words;
      const std::size_t places = ScanForPlaces(grid, line, 2);
      repeated += places > 1;
      missing += places == 0;
    }
  }
  std::cout << puzzles << " " << words << " " << repeated << " " << missing << "\n";
  return 0;
}
