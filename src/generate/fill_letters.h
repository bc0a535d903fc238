// The letters the free cells of a grid are drawn from, each as often as
// its weight: by default the letters of the puzzle's own words, weighted
// by how often the words use them, so that a rare letter stays rare and
// the fill looks like the words; or the letters of --fill, each as often
// as it is given there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generate/random_source.h"

class CFillLetters {
 public:
  // Every letter of `texts`, counted. A blank or a control byte, which
  // would give a row away or end it early, is left out, and so is a letter
  // of `left out` (a word of one letter, which a fill of it would read
  // again).
  static CFillLetters Counted(std::span<const std::string> texts, std::string_view leftOut);
  // Each letter of `letters` as often as it is there, but those of
  // `leftOut`.
  static CFillLetters Given(std::string_view letters, std::string_view leftOut);

  bool IsEmpty() const { return m_total == 0; }
  std::size_t Count() const { return m_letters.size(); }
  // The letters, for a message: each once, in the order of their bytes.
  std::string Distinct() const { return std::string(m_letters.begin(), m_letters.end()); }

  // A letter, each as likely as its weight.
  std::uint8_t Draw(CRandomSource& random) const;
  // All letters but `first`, in an order drawn by their weights: the
  // letters to try when `first` does not suit a cell.
  void DrawOthers(std::uint8_t first, CRandomSource& random,
                  std::vector<std::uint8_t>& order) const;

 private:
  void Add(std::uint8_t letter, std::uint64_t weight);
  void Finish();

  std::vector<std::uint8_t> m_letters;
  // The running total of the weights, by letter.
  std::vector<std::uint64_t> m_upTo;
  std::uint64_t m_total = 0;
  // For a small total, the letter of each number drawn, so that a draw
  // needs no search.
  std::vector<std::uint8_t> m_byNumber;
};
