#include "words/word_buckets.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kPrefetchAhead = 8;

}  // namespace

void CWordBuckets::AddChunk(CBucket& bucket) {
  bucket.m_chunks.push_back(std::make_unique_for_overwrite<CEntry[]>(kChunkEntries));
  bucket.m_next = bucket.m_chunks.back().get();
  bucket.m_chunkEnd = bucket.m_next + kChunkEntries;
}

void CWordBuckets::WriteBucket(std::size_t index, COutputBuffer& out) const {
  if (index >= m_bucketCount) {
    WriteBucketHeader(out, 0);
    WriteBucketEnd(out);
    return;
  }
  const CBucket& bucket = m_buckets[index];
  WriteBucketHeader(out, bucket.m_count);
  std::size_t left = bucket.m_count;
  for (const auto& chunk : bucket.m_chunks) {
    const std::size_t count = std::min(left, kChunkEntries);
    for (std::size_t i = 0; i < count; ++i) {
      // A bucket's words lie all over the source: ask for the bytes of a
      // word some entries ahead, so that they are at hand when copied.
      if (i + kPrefetchAhead < count) __builtin_prefetch(chunk[i + kPrefetchAhead].m_word);
      const CEntry& entry = chunk[i];
      if (entry.m_textOffset == entry.m_wordLength + 1) {
        // Word, TAB and text lie together, as they mostly do: one copy,
        // and the TAB becomes the word's end.
        const std::size_t size = BucketEntrySize(entry.m_wordLength, entry.m_textLength);
        std::uint8_t* bytes = out.Reserve(size);
        std::memcpy(bytes, entry.m_word, size - 1);
        bytes[entry.m_wordLength] = 0;
        bytes[size - 1] = 0;
      } else {
        WriteBucketEntry(out, {entry.m_word, entry.m_wordLength},
                         {entry.m_word + entry.m_textOffset, entry.m_textLength});
      }
    }
    left -= count;
  }
  WriteBucketEnd(out);
}

void CWordBuckets::Clear() {
  for (std::size_t i = 0; i < m_bucketCount; ++i) m_buckets[i] = CBucket{};
  m_bucketCount = 0;
  m_wordCount = 0;
  m_lastBucket = 0;
  m_kept.Clear();
}
