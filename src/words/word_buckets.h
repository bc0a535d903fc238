// The word section: every line after "#words" is a word, optionally
// followed by a TAB and its text, filed into the bucket record of its
// length (pdb/word_bucket.h). Bucket 0 is the catalogue's, so an empty word
// has no place: it is refused rather than silently dropped.
//
// A bucket keeps no bytes of its own: each entry points at its word and
// text where they lie in the source, when the source stays in memory to
// the end (a mapped file), and the bytes are put together only when the
// buckets are written. What does not stay (a line read from a pipe, a word
// that clean-up changed) is copied once, into an arena.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/output_buffer.h"
#include "pdb/word_bucket.h"
#include "words/byte_arena.h"
#include "words/case_mode.h"

inline constexpr std::string_view kEmptyWord = "Word is empty after clean-up!";
inline constexpr std::string_view kTooManyWords = "Too many words!";

// How each word is cleaned up (-wl, -wu, -r).
struct CWordRules {
  CCaseMode m_caseMode = CCaseMode::kKeep;
  // In Palm Latin, like the words it is taken out of.
  std::string_view m_stripSet;
};

class CWordBuckets {
 public:
  // Files one line of the word section. `lineStaysPut` says that the bytes
  // of `line` stay where they are until the buckets are written. Gives the
  // fault's text, or an empty text when the line was filed.
  std::string_view Add(std::string_view line, const CWordRules& rules, bool lineStaysPut);

  std::size_t WordCount() const { return m_wordCount; }
  // The bucket the last word went into, by its index (the word's length).
  std::size_t LastBucket() const { return m_lastBucket; }
  // One more than the highest index with a word; every index from 1 up to
  // it has a bucket, an empty one where no word has that length.
  std::size_t BucketCount() const { return m_buckets.size(); }
  std::uint64_t BucketSize(std::size_t index) const {
    return index < m_buckets.size() ? m_buckets[index].m_size : kEmptyBucketSize;
  }
  // Puts the BucketSize(index) bytes of bucket `index` into `out`.
  void WriteBucket(std::size_t index, COutputBuffer& out) const;
  // Forgets every word, and with them what they point at.
  void Clear();

 private:
  // A word and its text: the text starts `m_textOffset` bytes after the
  // word. 16 bytes, as a line holds at most 511 of them.
  struct CEntry {
    const char* m_word;
    std::uint16_t m_wordLength;
    std::uint16_t m_textOffset;
    std::uint16_t m_textLength;
  };
  // Entries come in chunks that never move, so that a large bucket is
  // never copied as it grows.
  static constexpr std::size_t kChunkEntries = 256;
  struct CBucket {
    std::vector<std::unique_ptr<CEntry[]>> m_chunks;
    std::size_t m_count = 0;
    std::uint64_t m_size = kEmptyBucketSize;
  };

  std::vector<CBucket> m_buckets;
  std::size_t m_wordCount = 0;
  std::size_t m_lastBucket = 0;
  // Where a word is cleaned up; kept, so that its storage serves every line.
  std::string m_scratch;
  CByteArena m_kept;
};
