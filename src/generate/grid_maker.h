// Makes one puzzle's grid: puts each word in at random, longest first,
// where its letters agree with those already there (of a round of such
// places, the one crossing most of them), then fills the free cells with
// random letters. Every letter written is checked for the words it
// completes, in all eight directions, so that in the finished grid each
// puzzle word reads exactly once, at the place chosen for it, and no
// forbidden word reads at all. A word that finds no place that way, or a cell no letter suits,
// starts the grid afresh, a bounded number of times.
#pragma once

#include <array>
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

class CGridMaker {
 public:
  // `trie` holds each of `words` under its index, and the forbidden words;
  // `fill` the letters free cells may take, at least one, none of them a
  // zero byte; `directions` has bit d set for each direction code d words
  // may run in. All three must outlive the maker.
  CGridMaker(const CWordTrie& trie, std::span<const std::string> words, std::string_view fill,
             std::uint8_t directions);

  // A grid of width x height letters, row 0 first, or none when `attempts`
  // tries all failed. Requires sides of 1 to 255.
  std::optional<CByteArray> Make(std::int32_t width, std::int32_t height, CRandomSource& random,
                                 int attempts);

 private:
  // The cells of one word's place, which alone may read that word.
  struct CPlace {
    std::int32_t m_word = CWordTrie::kNoWord;
    std::size_t m_first = 0;
    std::size_t m_last = 0;
  };
  struct CWritten {
    std::size_t m_offset;
    std::uint8_t m_letter;
  };

  struct CDrawnPlace {
    std::size_t m_direction;
    std::size_t m_start;
    std::size_t m_crossings;
  };

  bool TryOnce(CRandomSource& random);
  bool PlaceWord(std::size_t index, CRandomSource& random);
  // The letters of `word` from `start` that are there already, or none when
  // one differs or all are.
  std::optional<std::size_t> Crossings(const std::string& word, std::size_t start,
                                       std::ptrdiff_t stride) const;
  // Tries the drawn places, most crossings first, and forgets them.
  bool PlaceBestDrawn(std::size_t index);
  bool TryPlace(std::size_t index, std::size_t direction, std::size_t start);
  bool FillCells(CRandomSource& random);
  bool FillCell(std::size_t offset, CRandomSource& random);
  bool RowsReadAsRows() const;
  CByteArray Letters() const;
  // True when a word other than `allowed` reads through the cell at
  // `offset`, counting only letters already written.
  bool Clashes(std::size_t offset, const CPlace& allowed) const;
  bool ClashesAlong(std::size_t offset, std::ptrdiff_t stride, const CPlace& allowed) const;
  std::size_t OffsetOf(std::int32_t column, std::int32_t row) const {
    return (static_cast<std::size_t>(row) + 1) * m_pitch + static_cast<std::size_t>(column) + 1;
  }

  const CWordTrie& m_trie;
  std::span<const std::string> m_words;
  std::vector<std::uint8_t> m_fill;
  std::uint8_t m_directions;
  // The words by length, longest first: they are the hardest to fit.
  std::vector<std::size_t> m_order;

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  // The letters with a border of free cells all round, 0 marking a free
  // cell: as no word holds a zero byte, a word read through the grid ends
  // at a free cell or at the edge alike, without a bounds check.
  std::size_t m_pitch = 0;
  CByteArray m_cells;
  // The distance from a cell to the next in each direction.
  std::array<std::ptrdiff_t, 8> m_strides{};
  std::vector<CWritten> m_written;
  // The places drawn in this round where the word fits.
  std::vector<CDrawnPlace> m_drawn;
};
