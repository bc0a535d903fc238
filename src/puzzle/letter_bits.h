// The locator's way for a grid of up to 16 x 16, the usual puzzle, where
// the machine has SSE2: the cells of each letter kept as bits, a 16-bit
// word a column, a bit a row. Stepping every match of a word's letters so
// far one cell on in a direction is then a shift of those bits, and
// keeping the cells that hold the next letter an AND, so that a word's
// starts in all eight directions come out together in a few vector steps
// a letter, most directions ending at the second. No search, however the
// grid is made, costs more than eight directions of at most sixteen steps,
// and the count of a word's places that follows is known. The bits serve
// every word of two letters or more that holds no zero byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/processor.h"
#include "puzzle/aligned_allocator.h"
#include "puzzle/puzzle.h"

#if defined(__SSE2__) && PLEXARY_X86_GNU && !defined(__clang__)
// The letter bits are also searched with AVX2 where the processor has it.
// Not with clang, which has no pragma to compile a function's lambdas
// for it.
#define PLEXARY_WIDE_VECTORS 1
#endif

class CLetterBits {
 public:
  // The side of the largest grid kept as bits: a column in 16 bits,
  // sixteen columns in two SSE2 vectors.
  static constexpr std::int32_t kSide = 16;
  // Whether this build keeps a grid of that shape as bits.
  static bool Serve(std::int32_t width, std::int32_t height) {
#if defined(__SSE2__)
    return width <= kSide && height <= kSide;
#else
    static_cast<void>(width);
    static_cast<void>(height);
    return false;
#endif
  }

  // Sets the bits of the `width` x `height` letters of `letters` (`size`
  // bytes, row after row) for a grid that Serve takes, straight from the
  // puzzle's rows.
  void Build(const std::uint8_t* letters, std::size_t size, std::int32_t width,
             std::int32_t height);
  // Clears them for the next grid.
  void Clear();
  bool Built() const { return m_built; }

  // The first place in search order from which the grid reads `word`, of
  // two letters or more without a zero byte; notes how many starts read
  // it, for StartsOf.
  std::optional<CWordLocation> Locate(std::string_view word) {
#if PLEXARY_WIDE_VECTORS
    if (m_wideVectors) return LocateWide(word);
#endif
    return LocateNarrow(word);
  }
  // Whether the word Locate searched last was `word` whose first place is
  // `first`, read from one start only: mostly so, and known without a call.
  bool ReadOnceAsLast(std::string_view word, const CWordLocation& first) const {
    return m_starts == 1 && m_wordSize == word.size() && m_firstRank == RankOf(first);
  }
  // The starts after `first`, the first place of `word`, from which the
  // grid reads it, in search order, into `starts`: the search once more,
  // for a message.
  void StartsAfter(std::string_view word, const CWordLocation& first,
                   std::vector<CWordLocation>& starts);
  // The starts from which the grid reads `word`, whose first place is
  // `first`, as Locate would note them.
  std::size_t StartsOf(std::string_view word, const CWordLocation& first);

  // Searches with the instructions every x86-64 processor has, as one
  // without AVX2 does, so that the tests try both ways on any machine.
  void KeepToNarrowVectors() { m_wideVectors = false; }

 private:
  // A place as m_firstRank keeps it: the place of its cell among the bits,
  // then its direction.
  static std::uint32_t RankOf(const CWordLocation& place) {
    return static_cast<std::uint32_t>((place.m_column << 4 | place.m_row) << 3 | place.m_direction);
  }
  // The narrow form takes the sixteen columns in two SSE2 vectors, the
  // wide one in one AVX2 vector, and runs only where m_wideVectors.
  std::optional<CWordLocation> LocateNarrow(std::string_view word);
  std::optional<CWordLocation> LocateWide(std::string_view word);
  // The same searches, which give the rank of every start to `ranks` too,
  // for StartsAfter.
  void GatherNarrow(std::string_view word, std::vector<std::uint32_t>& ranks);
  void GatherWide(std::string_view word, std::vector<std::uint32_t>& ranks);
  // Clears what the last search noted and notes `word` as the one searched
  // now; false when the word is longer than a grid kept as bits can hold.
  bool BeginSearch(std::string_view word);
  // Notes what a search found: `starts` starts, the first of them at
  // `firstRank`; gives its place.
  std::optional<CWordLocation> NoteFound(std::size_t starts, std::uint32_t firstRank);
  // Whether this build has LocateWide and the processor runs it.
  static bool WideVectorsRun();

  // Sixteen columns a letter, by letter, once any grid has kept them; all
  // zero but for the letters of the grid while m_built. Aligned for the
  // vector loads that read them.
  std::vector<std::uint16_t, CAlignedAllocator<std::uint16_t, 16>> m_bits;
  bool m_built = false;
  // The lowest and the highest letter of the grid while m_built.
  std::uint8_t m_lowest = 0;
  std::uint8_t m_highest = 0;
  // The length of the word last searched (0 for none), the first place it
  // found (kNoRank for none) and the starts that read it.
  static constexpr std::uint32_t kNoRank = 0xFFFFFFFF;
  std::size_t m_wordSize = 0;
  std::uint32_t m_firstRank = kNoRank;
  std::size_t m_starts = 0;
  bool m_wideVectors = WideVectorsRun();
  // The ranks StartsAfter gathers, kept for the next.
  std::vector<std::uint32_t> m_rankScratch;
};
