#include "words/word_buckets.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr std::size_t kPrefetchAhead = 16;

}  // namespace

void CWordBuckets::AddChunk(CBucket& bucket) {
  bucket.m_chunks.push_back(std::make_unique_for_overwrite<CEntry[]>(kChunkEntries));
  bucket.m_sizeBefore.push_back(bucket.m_size);
  bucket.m_next = bucket.m_chunks.back().get();
  bucket.m_chunkEnd = bucket.m_next + kChunkEntries;
}

CWordBuckets::CTaken CWordBuckets::AddPlainLines(std::span<const char> run) {
  CTaken taken;
  if (run.empty()) return taken;
  // Only the lines that lie where an entry can reach them; Add keeps a
  // copy of any after them.
  const std::optional<std::uint32_t> start = SourceOffset(run.data());
  if (!start) return taken;
  const char* const end = run.data() + std::min<std::size_t>(run.size(), kKept - 1 - *start);
  const char* const sourceBase = m_sourceBase;
  const char* line = run.data();
  while (m_wordCount < kMaxWords) {
    const auto left = static_cast<std::size_t>(end - line);
    // The TAB or the line feed, whichever comes first, and then the
    // text's line feed: one pass over the line.
    const std::size_t stop = FindEitherByte({line, left}, '\t', '\n');
    if (stop == left) break;
    const char* lineEnd = line + stop;
    if (*lineEnd == '\t') {
      const std::size_t textLeft = left - stop - 1;
      const std::size_t textEnd = FindByte({lineEnd + 1, textLeft}, '\n');
      if (textEnd == textLeft) break;
      lineEnd += 1 + textEnd;
    }
    // The line as the line source hands it out: a CR before the line feed
    // is cut, like any trailing control byte, and a line with another
    // one there is left to Add.
    const char* contentEnd = lineEnd;
    if (contentEnd != line && contentEnd[-1] == '\r') --contentEnd;
    const auto length = static_cast<std::size_t>(contentEnd - line);
    const std::size_t wordLength = std::min(stop, length);
    // Neither blank nor comment nor a directive, nothing to trim around
    // the word, no trailing control byte left; wordLength >= 1 follows
    // from the first byte being visible.
    if (length == 0 || length > plexary::kMaxLineLength || !IsVisible(line[0]) || line[0] == '#' ||
        line[0] == ';' || !IsVisible(contentEnd[-1]) || !IsVisible(line[wordLength - 1]))
      break;
    CEntry entry;
    entry.m_at = static_cast<std::uint32_t>(line - sourceBase);
    if (wordLength < length) {
      entry.m_textOffset = static_cast<std::uint16_t>(wordLength + 1);
      entry.m_textLength = static_cast<std::uint16_t>(length - wordLength - 1);
    } else {
      entry.m_textOffset = static_cast<std::uint16_t>(wordLength);
      entry.m_textLength = 0;
    }
    File(entry, wordLength);
    line = lineEnd + 1;
    ++taken.m_lines;
  }
  taken.m_bytes = static_cast<std::size_t>(line - run.data());
  return taken;
}

template <bool kAnyKept>
std::uint8_t* CWordBuckets::PutChunk(const CEntry* chunk, std::size_t count, std::size_t length,
                                     std::uint8_t* at) const {
  // In locals: the bytes put below could otherwise stand for a change of
  // them. A source without kept words spares each entry the look at its
  // kind.
  const char* const sourceBase = m_sourceBase;
  const auto wordOf = [this, sourceBase](const CEntry& entry) {
    if (kAnyKept && (entry.m_at & kKept) != 0) return m_kept.At(entry.m_at & ~kKept);
    return sourceBase + entry.m_at;
  };
  // A bucket's words lie all over the source: the bytes of an entry some
  // entries ahead are asked for, so that they are at hand when copied, its
  // end too, which often lies in the next cache line.
  const auto prefetch = [&wordOf](const CEntry& ahead) {
    const char* const aheadWord = wordOf(ahead);
    __builtin_prefetch(aheadWord);
    __builtin_prefetch(aheadWord + ahead.m_textOffset + ahead.m_textLength);
  };
  const auto put = [&at, &wordOf, length](const CEntry& entry) {
    const char* const word = wordOf(entry);
    if (entry.m_textOffset == length + 1) {
      // Word, TAB and text lie together, as they mostly do: one copy, and
      // the TAB becomes the word's end.
      const std::size_t size = BucketEntrySize(length, entry.m_textLength);
      std::memcpy(at, word, size - 1);
      at[length] = 0;
      at[size - 1] = 0;
      at += size;
    } else {
      at = PutBucketEntry(at, {word, length}, {word + entry.m_textOffset, entry.m_textLength});
    }
  };
  const std::size_t ahead = std::min(count, kPrefetchAhead);
  for (std::size_t i = 0; i < ahead; ++i) prefetch(chunk[i]);
  // Apart, so that the entries with one ahead of them need no test for it.
  std::size_t i = 0;
  for (; i + kPrefetchAhead < count; ++i) {
    prefetch(chunk[i + kPrefetchAhead]);
    put(chunk[i]);
  }
  for (; i < count; ++i) put(chunk[i]);
  return at;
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
  // Room for a whole chunk at once (256 entries of at most 513 bytes fit
  // the buffer), so that an entry needs no check of its own.
  static_assert(kChunkEntries * (plexary::kMaxLineLength + 2) <= COutputBuffer::kCapacity);
  for (std::size_t c = 0; c < bucket.m_chunks.size(); ++c) {
    const CEntry* const chunk = bucket.m_chunks[c].get();
    const std::size_t count = std::min(left, kChunkEntries);
    const std::uint64_t sizeAfter =
        c + 1 < bucket.m_chunks.size() ? bucket.m_sizeBefore[c + 1] : bucket.m_size;
    const auto bytes = static_cast<std::size_t>(sizeAfter - bucket.m_sizeBefore[c]);
    std::uint8_t* const at = out.Reserve(bytes);
    [[maybe_unused]] const std::uint8_t* const end = m_kept.Empty()
                                                         ? PutChunk<false>(chunk, count, index, at)
                                                         : PutChunk<true>(chunk, count, index, at);
    // The sizes noted as the words were filed add up to what they fill.
    assert(end == at + bytes);
    left -= count;
  }
  WriteBucketEnd(out);
}

void CWordBuckets::Clear() {
  for (std::size_t i = 0; i < m_bucketCount; ++i) m_buckets[i] = CBucket{};
  m_bucketCount = 0;
  m_wordCount = 0;
  m_lastBucket = 0;
  m_sourceBase = nullptr;
  m_kept.Clear();
}
