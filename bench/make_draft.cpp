// Writes a draft for plexary-generate's benchmark, the same bytes on every
// machine (our own random numbers from a fixed seed):
//
//   plexary_make_draft animals COUNT PATH   COUNT puzzles of 15 x 15, each
//                                           with 20 of the 25 animals
//   plexary_make_draft large SIDE PATH      one SIDE x SIDE puzzle, with as
//                                           many words per cell as the
//                                           animal puzzles have
//   plexary_make_draft forbid COUNT PATH    COUNT forbidden words of 5 to 8
//                                           random capitals, a file for
//                                           --forbid
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "random.h"

namespace {

// The animals the peer is given too: no name lies inside another, either
// way round, so each can be asked to read exactly once.
constexpr std::array<std::string_view, 25> kAnimals = {
    "BADGER",  "BEAVER",  "CAMEL",  "CHEETAH", "DONKEY",  "EAGLE",  "FALCON", "FERRET", "GIRAFFE",
    "GORILLA", "HAMSTER", "JAGUAR", "KOALA",   "LEOPARD", "LIZARD", "MONKEY", "OTTER",  "PANDA",
    "PARROT",  "PENGUIN", "RABBIT", "SALMON",  "TURTLE",  "WALRUS", "ZEBRA"};
constexpr int kWordsPerPuzzle = 20;
constexpr int kSmallSide = 15;

std::string AnimalDraft(int count) {
  CRandom random(15);
  std::string draft = "#title \"Animals\"\n";
  for (int p = 0; p < count; ++p) {
    std::vector<std::string_view> names(kAnimals.begin(), kAnimals.end());
    for (std::size_t i = names.size(); i > 1; --i) std::swap(names[i - 1], names[random.Below(i)]);
    draft += "#puzzle \"Animals " + std::to_string(p + 1) + "\" 15x15\n#puzzle_words\n";
    for (int w = 0; w < kWordsPerPuzzle; ++w)
      draft += std::string(names[static_cast<std::size_t>(w)]) + "\n";
    draft += "#puzzle_end\n";
  }
  return draft;
}

std::string Reversed(const std::string& word) { return {word.rbegin(), word.rend()}; }

// Random words of 5 to 7 letters, 6 on average like the animals, none
// inside another either way round.
std::vector<std::string> ManyWords(std::size_t count) {
  CRandom random(255);
  std::set<std::string> whole;   // the words and their reverses
  std::set<std::string> pieces;  // every piece of them, both ways
  std::vector<std::string> words;
  while (words.size() < count) {
    std::string word;
    const std::size_t length = 5 + random.Below(3);
    for (std::size_t i = 0; i < length; ++i)
      word.push_back(static_cast<char>('A' + random.Below(26)));
    bool clashes = pieces.count(word) > 0;
    for (std::size_t l = 5; l <= length && !clashes; ++l) {
      for (std::size_t s = 0; s + l <= length && !clashes; ++s)
        clashes = whole.count(word.substr(s, l)) > 0;
    }
    if (clashes || word == Reversed(word)) continue;
    words.push_back(word);
    for (const std::string& way : {word, Reversed(word)}) {
      whole.insert(way);
      for (std::size_t l = 5; l <= length; ++l) {
        for (std::size_t s = 0; s + l <= length; ++s) pieces.insert(way.substr(s, l));
      }
    }
  }
  return words;
}

std::string LargeDraft(int side) {
  const auto count =
      static_cast<std::size_t>(side * side * kWordsPerPuzzle / (kSmallSide * kSmallSide));
  std::string draft = "#title \"Large\"\n#puzzle \"Large\" " + std::to_string(side) + "x" +
                      std::to_string(side) + "\n#puzzle_words\n";
  for (const std::string& word : ManyWords(count)) draft += word + "\n";
  return draft + "#puzzle_end\n";
}

// Words of 5 to 8 random capitals, each once: a long list of words to keep
// out, few of which the animal grids could spell by chance.
std::string ForbiddenWords(int count) {
  CRandom random(10000);
  std::set<std::string> words;
  while (static_cast<int>(words.size()) < count) {
    std::string word;
    for (int i = random.Between(5, 8); i > 0; --i) word.push_back(random.Letter('A'));
    words.insert(word);
  }
  std::string file;
  for (const std::string& word : words) file += word + "\n";
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "Usage: plexary_make_draft animals|large|forbid NUMBER PATH\n";
    return 2;
  }
  const std::string_view kind = argv[1];
  const int number = std::stoi(argv[2]);
  const std::string draft = kind == "animals"  ? AnimalDraft(number)
                            : kind == "forbid" ? ForbiddenWords(number)
                                               : LargeDraft(number);
  std::ofstream(argv[3], std::ios::binary) << draft;
  return 0;
}
