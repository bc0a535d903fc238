// A database file read where it lies: what DecodeDatabase (database_decoder.h)
// checked, shaped as CDecodedDatabase is, but with every grid, placement,
// word and text left in the file's bytes and read out of them when asked
// for. plexary-inspect shows a database through this, so that it holds no
// copy of the file beside the file (a mapping, or the bytes of a stream).
// Everything here points into those bytes, which must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/decoded_database.h"

// A puzzle's placements, 4 bytes each in the file (column, row, length,
// direction), decoded one at a time.
class CPlacementList {
 public:
  CPlacementList() = default;
  explicit CPlacementList(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t size() const { return m_bytes.size() / 4; }
  bool empty() const { return m_bytes.empty(); }
  CDecodedPlacement operator[](std::size_t k) const {
    const std::uint8_t* at = m_bytes.data() + 4 * k;
    return {at[0], at[1], at[2], at[3]};
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CDecodedPlacement;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = CDecodedPlacement;
    const_iterator() = default;
    const_iterator(const CPlacementList* list, std::size_t k) : m_list(list), m_k(k) {}
    CDecodedPlacement operator*() const { return (*m_list)[m_k]; }
    const_iterator& operator++() {
      ++m_k;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_k;
      return before;
    }
    bool operator==(const const_iterator& other) const { return m_k == other.m_k; }

   private:
    const CPlacementList* m_list = nullptr;
    std::size_t m_k = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  std::span<const std::uint8_t> m_bytes;
};

struct CPuzzleView {
  std::size_t m_offset = 0;  // file offset of the puzzle block
  std::uint8_t m_width = 0;
  std::uint8_t m_height = 0;
  std::string_view m_grid;  // width * height letters, row 0 first
  CPlacementList m_placements;

  char CellAt(int column, int row) const {
    return m_grid[static_cast<std::size_t>(row) * m_width + static_cast<std::size_t>(column)];
  }
};

struct CEntryView {
  std::size_t m_offset = 0;  // file offset of the entry's first byte
  std::string_view m_word;
  std::string_view m_text;
};

// A bucket's entries (word, 00, text, 00), read one after the other.
class CEntryList {
 public:
  CEntryList() = default;
  // `count` entries from `offset` in `file`, where the decoder found them.
  CEntryList(std::span<const std::uint8_t> file, std::size_t offset, std::size_t count)
      : m_file(file), m_offset(offset), m_count(count) {}

  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CEntryView;
    using difference_type = std::ptrdiff_t;
    using pointer = const CEntryView*;
    using reference = const CEntryView&;
    const_iterator() = default;
    const_iterator(std::span<const std::uint8_t> file, std::size_t offset, std::size_t left)
        : m_file(file), m_left(left) {
      if (m_left > 0) Read(offset);
    }
    const CEntryView& operator*() const { return m_entry; }
    const CEntryView* operator->() const { return &m_entry; }
    const_iterator& operator++() {
      if (--m_left > 0) Read(m_entry.m_offset + m_entry.m_word.size() + m_entry.m_text.size() + 2);
      return *this;
    }
    bool operator==(const const_iterator& other) const { return m_left == other.m_left; }

   private:
    // The entry at `offset`, whose two zero bytes the decoder has found.
    void Read(std::size_t offset) {
      const char* at = reinterpret_cast<const char*>(m_file.data()) + offset;
      m_entry.m_offset = offset;
      m_entry.m_word = std::string_view(at);
      m_entry.m_text = std::string_view(at + m_entry.m_word.size() + 1);
    }
    std::span<const std::uint8_t> m_file;
    std::size_t m_left = 0;
    CEntryView m_entry;
  };
  const_iterator begin() const { return {m_file, m_offset, m_count}; }
  const_iterator end() const { return {m_file, 0, 0}; }

 private:
  std::span<const std::uint8_t> m_file;
  std::size_t m_offset = 0;
  std::size_t m_count = 0;
};

// Record N: the words of N bytes, in source order.
struct CBucketView {
  std::size_t m_wordLength = 0;  // N, the record's index
  CEntryList m_entries;
};

struct CCatalogueView {
  std::string m_info;  // the bytes before the info field's zero byte
  std::uint16_t m_puzzleCount = 0;
  std::uint16_t m_wordCount = 0;
  std::vector<CPuzzleView> m_puzzles;
};

struct CDatabaseView {
  std::span<const std::uint8_t> m_file;
  std::size_t m_fileSize = 0;
  CDecodedHeader m_header;
  std::vector<CDecodedRecord> m_records;  // m_records[i] is record i
  CCatalogueView m_catalogue;             // record 0
  std::vector<CBucketView> m_buckets;     // m_buckets[i] is record i + 1
};

// The letters of a placement where they lie in the grid: letter i is
// m_first[i * m_stride].
struct CSpelling {
  const char* m_first = nullptr;
  std::ptrdiff_t m_stride = 1;
  std::size_t m_length = 0;

  char operator[](std::size_t i) const {
    return m_first[static_cast<std::ptrdiff_t>(i) * m_stride];
  }
};

// A text as a spelling.
inline CSpelling SpellingOf(std::string_view text) { return {text.data(), 1, text.size()}; }

// The placement's letters in the grid of `puzzle`. Requires a placement
// wholly inside the grid, as every placement of a decoded puzzle is.
CSpelling SpellingOf(const CPuzzleView& puzzle, const CDecodedPlacement& placement);

// The spelling's letters as a string.
std::string Spelt(const CSpelling& spelling);

// The word the placement spells in the grid, read along it.
std::string SpellPlacement(const CPuzzleView& puzzle, const CDecodedPlacement& placement);

// The whole database copied out of the file, for the tests and the tools
// that compare databases field by field.
CDecodedDatabase CopyOf(const CDatabaseView& view);
