// Makes one puzzle's grid: puts each word in at random, where its letters
// agree with those already there, then fills the free cells with random
// letters. Every letter written is checked for the words it completes, in
// all eight directions, so that in the finished grid each puzzle word reads
// exactly once, at the place chosen for it, and no forbidden word reads at
// all. A word placement or a cell that cannot be done that way starts the
// grid afresh, a bounded number of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generate/random_source.h"
#include "generate/word_trie.h"
#include "pdb/byte_array.h"
#include "puzzle/puzzle.h"

class CGridMaker {
 public:
  // `trie` holds each of `words` under its index, and the forbidden words;
  // `fill` the letters free cells may take, none of them a zero byte;
  // `directions` has bit d set for each direction code d words may run in.
  // All three must outlive the maker.
  CGridMaker(const CWordTrie& trie, std::span<const std::string> words,
             std::string_view fill, std::uint8_t directions);

  // A grid of width x height letters, row 0 first, or none when `attempts`
  // tries all failed. Requires sides of 1 to 255.
  std::optional<CByteArray> Make(std::int32_t width, std::int32_t height,
                                 CRandomSource& random, int attempts);

 private:
  struct CCell {
    std::int32_t m_column;
    std::int32_t m_row;
    bool operator==(const CCell&) const = default;
  };
  // The cells of one word's place, which alone may read that word.
  struct CPlace {
    std::int32_t m_word = CWordTrie::kNoWord;
    CCell m_first{};
    CCell m_last{};
  };

  struct CWritten {
    CCell m_cell;
    std::uint8_t m_letter;
  };

  bool TryOnce(CRandomSource& random);
  bool PlaceWord(std::size_t index, CRandomSource& random);
  bool TryPlace(std::size_t index, std::size_t direction, CCell start);
  bool FillCells(CRandomSource& random);
  bool FillCell(CCell cell, CRandomSource& random);
  bool RowsReadAsRows() const;
  // True when a word other than `allowed` reads through `cell`, counting
  // only letters already written.
  bool Clashes(CCell cell, const CPlace& allowed);
  bool ClashesAlong(CCell cell, const CDirectionStep& step,
                    const CPlace& allowed);
  std::uint8_t& At(CCell cell) {
    return m_cells[static_cast<std::size_t>(cell.m_row) *
                       static_cast<std::size_t>(m_width) +
                   static_cast<std::size_t>(cell.m_column)];
  }
  bool Inside(CCell cell) const {
    return cell.m_column >= 0 && cell.m_column < m_width && cell.m_row >= 0 &&
           cell.m_row < m_height;
  }

  const CWordTrie& m_trie;
  std::span<const std::string> m_words;
  std::vector<std::uint8_t> m_fill;
  std::uint8_t m_directions;
  // The words by length, longest first: they are the hardest to fit.
  std::vector<std::size_t> m_order;

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  CByteArray m_cells;  // 0 marks a free cell
  // Scratch for one placement and one line of letters.
  std::vector<CWritten> m_written;
  std::vector<std::uint8_t> m_run;
};
