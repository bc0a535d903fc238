// The word section: every line after "#words" is a word, optionally
// followed by a TAB and its text, filed into the bucket record of its
// length (pdb/word_bucket.h). Bucket 0 is the catalogue's, so an empty word
// has no place: it is refused rather than silently dropped.
//
// A bucket keeps no bytes of its own: each entry points at its word and
// text where they lie in the source, when the source stays in memory to
// the end (a mapped file), and the bytes are put together only when the
// buckets are written. What does not stay (a line read from a pipe, one
// converted from UTF-8, a word that clean-up changed) is copied once, into
// an arena: the lines of a pipe taken in one go many at a time, and a
// converted line converted straight into it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/output_buffer.h"
#include "pdb/palm_database.h"
#include "pdb/word_bucket.h"
#include "source/source_lines.h"
#include "words/byte_arena.h"
#include "words/case_mode.h"
#include "words/word_cleanup.h"

inline constexpr std::string_view kEmptyWord = "Word is empty after clean-up!";
inline constexpr std::string_view kTooManyWords = "Too many words!";
inline constexpr std::string_view kTooLongWordLine = kLineTooLong;
// The catalogue header stores the word count in 16 bits.
inline constexpr std::size_t kMaxWords = std::numeric_limits<std::uint16_t>::max();

// How each word is cleaned up (-wl, -wu, -r).
struct CWordRules {
  CCaseMode m_caseMode = CCaseMode::kKeep;
  // In Palm Latin, like the words it is taken out of.
  std::string_view m_stripSet;
};

// The most bytes the word section can add to a database: every word with
// the longest line there can be, and a bucket and a record entry for every
// length.
inline constexpr std::uint64_t kMostWordSectionBytes =
    std::uint64_t{65535} * (kMaxLineLength + 2) +
    (kMaxLineLength + 1) * (kEmptyBucketSize + kRecordEntrySize);

class CWordBuckets {
 public:
  // Files one line of the word section. `lineStaysPut` says that the bytes
  // of `line` stay where they are until the buckets are written. Gives the
  // fault's text, or an empty text when the line was filed.
  // Inline, as it runs for every word line.
  std::string_view Add(std::string_view line, const CWordRules& rules, bool lineStaysPut);

  // Files the lines at the start of `run`, each as Add would with no
  // clean-up asked for (no -wl, -wu or -r), up to the first line that
  // needs more of a look than a plain word line: one without a line feed,
  // blank, a comment or what may be a directive, with blanks around its
  // word, a control byte at its end other than the CR of a CR LF, or too
  // long, or one 2 GiB or more past the first word that stayed put (which
  // Add then copies), or, in UTF-8, one that does not convert. The line
  // source's rules for a line it hands out as it lies, once converted,
  // must hold for every line of `run` (CSourceLines::LineRun). Lines that
  // do not stay put are copied into the arena as a whole, as many at a
  // time as its block has room for; lines of UTF-8 with a byte of 0x80 or
  // above are converted into it. Gives the bytes and the lines it took.
  struct CTaken {
    std::size_t m_bytes = 0;
    std::uint32_t m_lines = 0;
  };
  CTaken AddPlainLines(const CLineRun& run);

  std::size_t WordCount() const { return m_wordCount; }
  // The bucket the last word went into, by its index (the word's length).
  std::size_t LastBucket() const { return m_lastBucket; }
  // One more than the highest index with a word; every index from 1 up to
  // it has a bucket, an empty one where no word has that length.
  std::size_t BucketCount() const { return m_bucketCount; }
  std::uint64_t BucketSize(std::size_t index) const {
    return index < m_bucketCount ? m_buckets[index].m_size : kEmptyBucketSize;
  }
  // Puts the BucketSize(index) bytes of bucket `index` into `out`.
  void WriteBucket(std::size_t index, COutputBuffer& out) const;
  // Forgets every word, and with them what they point at.
  void Clear();

 private:
  // A word and its text: the text starts `m_textOffset` bytes after the
  // word, whose length is its bucket's. The word lies m_at bytes after
  // m_sourceBase, or, when m_at has kKept, in m_kept under the handle in
  // the other bits. 8 bytes, as a line holds at most 511: the entries of
  // a large word section take half the fresh pages a pointer would.
  struct CEntry {
    std::uint32_t m_at;
    std::uint16_t m_textOffset;
    std::uint16_t m_textLength;
  };
  static constexpr std::uint32_t kKept = std::uint32_t{1} << 31;
  // Entries come in chunks that never move, so that a large bucket is
  // never copied as it grows.
  static constexpr std::size_t kChunkEntries = 256;
  struct CBucket {
    std::vector<std::unique_ptr<CEntry[]>> m_chunks;
    // m_size as each chunk was added, so that the bytes of a chunk's
    // entries are known when it is written.
    std::vector<std::uint64_t> m_sizeBefore;
    CEntry* m_next = nullptr;  // in the last chunk
    CEntry* m_chunkEnd = nullptr;
    std::size_t m_count = 0;
    std::uint64_t m_size = kEmptyBucketSize;
  };
  static void AddChunk(CBucket& bucket);
  void File(const CEntry& entry, std::size_t length);
  // AddPlainLines for lines kept in the arena: copied there, or converted
  // from UTF-8, where the ASCII lines of a run that stays put are taken
  // where they lie; its first `knownAscii` bytes are ASCII.
  template <bool kConvert>
  CTaken KeepLines(std::span<const char> run, bool staysPut, std::size_t knownAscii);
  // Takes the plain lines of `run`, which lie in the arena from `handle`
  // on (kInArena) or stay put.
  template <bool kInArena>
  CTaken TakeLines(std::span<const char> run, std::uint32_t handle);
  // Puts the `count` entries of `chunk`, words of `length` letters, at
  // `at`; gives where they end. kAnyKept: some word lies in m_kept.
  template <bool kAnyKept>
  std::uint8_t* PutChunk(const CEntry* chunk, std::size_t count, std::size_t length,
                         std::uint8_t* at) const;
  // The offset of `word`, which stays put, from m_sourceBase (which the
  // first such word sets), when it lies after it and fewer than 2^31
  // bytes on; none otherwise, and the word is then kept.
  std::optional<std::uint32_t> SourceOffset(const char* word);

  // One bucket for every length a line can hold, so that filing a word
  // never has to make room first.
  std::vector<CBucket> m_buckets = std::vector<CBucket>(kMaxLineLength + 1);
  std::size_t m_bucketCount = 0;
  std::size_t m_wordCount = 0;
  std::size_t m_lastBucket = 0;
  // Where a word is cleaned up; kept, so that its storage serves every line.
  std::string m_scratch;
  // The words that stay put lie in one mapped source, the first of them
  // here; the others are copied into m_kept.
  const char* m_sourceBase = nullptr;
  // How far from m_sourceBase the source may be read: the end of the
  // furthest run AddPlainLines was given.
  std::uint64_t m_readableEnd = 0;
  CByteArena m_kept;
};

inline std::string_view CWordBuckets::Add(std::string_view line, const CWordRules& rules,
                                          bool lineStaysPut) {
  // The source's lines keep to this; an entry's lengths count on it.
  if (line.size() > kMaxLineLength) return kTooLongWordLine;
  const std::size_t tab = FindByte(line, '\t');
  const std::string_view wordPart = line.substr(0, tab);
  // Empty behind the word when there is no TAB, so that it lies in the line.
  const std::string_view text = line.substr(std::min(tab + 1, line.size()));

  const std::string_view word = CleanWord(wordPart, rules.m_caseMode, rules.m_stripSet, m_scratch);
  if (word.empty()) return kEmptyWord;
  if (m_wordCount >= kMaxWords) return kTooManyWords;

  CEntry entry;
  entry.m_textLength = static_cast<std::uint16_t>(text.size());
  std::optional<std::uint32_t> at;
  if (lineStaysPut && word.data() != m_scratch.data()) at = SourceOffset(word.data());
  if (at) {
    entry.m_at = *at;
    entry.m_textOffset = static_cast<std::uint16_t>(text.data() - word.data());
  } else {
    entry.m_at = kKept | m_kept.Keep(word, text);
    entry.m_textOffset = static_cast<std::uint16_t>(word.size());
  }

  File(entry, word.size());
  return {};
}

inline std::optional<std::uint32_t> CWordBuckets::SourceOffset(const char* word) {
  if (m_sourceBase == nullptr) m_sourceBase = word;
  // As numbers, since the word may lie in another object than the first:
  // one before it comes out as a distance of 2^63 or more.
  const std::uintptr_t distance =
      reinterpret_cast<std::uintptr_t>(word) - reinterpret_cast<std::uintptr_t>(m_sourceBase);
  if (distance >= kKept) return std::nullopt;
  return static_cast<std::uint32_t>(distance);
}

inline void CWordBuckets::File(const CEntry& entry, std::size_t length) {
  CBucket& bucket = m_buckets[length];
  if (bucket.m_next == bucket.m_chunkEnd) AddChunk(bucket);
  *bucket.m_next++ = entry;
  ++bucket.m_count;
  bucket.m_size += BucketEntrySize(length, entry.m_textLength);
  if (length >= m_bucketCount) m_bucketCount = length + 1;
  ++m_wordCount;
  m_lastBucket = length;
}
