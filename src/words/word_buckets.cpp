#include "words/word_buckets.h"

#include <limits>

#include "words/word_cleanup.h"

namespace {

// The catalogue header stores the word count in 16 bits.
constexpr std::size_t kMaxWords = std::numeric_limits<std::uint16_t>::max();

}  // namespace

std::string_view CWordBuckets::Add(std::string_view line, const CWordRules& rules,
                                   bool lineStaysPut) {
  const std::size_t tab = line.find('\t');
  const std::string_view wordPart = line.substr(0, tab);
  const std::string_view text =
      tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);

  const std::string_view word = CleanWord(wordPart, rules.m_caseMode, rules.m_stripSet, m_scratch);
  if (word.empty()) return kEmptyWord;
  if (m_wordCount >= kMaxWords) return kTooManyWords;

  CEntry entry;
  entry.m_wordLength = static_cast<std::uint16_t>(word.size());
  entry.m_textLength = static_cast<std::uint16_t>(text.size());
  if (lineStaysPut && word.data() != m_scratch.data()) {
    entry.m_word = word.data();
    entry.m_textOffset = static_cast<std::uint16_t>(text.data() - word.data());
  } else {
    entry.m_word = m_kept.Keep(word, text);
    entry.m_textOffset = entry.m_wordLength;
  }

  if (word.size() >= m_buckets.size()) m_buckets.resize(word.size() + 1);
  CBucket& bucket = m_buckets[word.size()];
  const std::size_t slot = bucket.m_count % kChunkEntries;
  if (slot == 0) bucket.m_chunks.push_back(std::make_unique_for_overwrite<CEntry[]>(kChunkEntries));
  bucket.m_chunks.back()[slot] = entry;
  ++bucket.m_count;
  bucket.m_size += BucketEntrySize(word.size(), text.size());
  ++m_wordCount;
  m_lastBucket = word.size();
  return {};
}

void CWordBuckets::WriteBucket(std::size_t index, COutputBuffer& out) const {
  if (index >= m_buckets.size()) {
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
      const CEntry& entry = chunk[i];
      WriteBucketEntry(out, {entry.m_word, entry.m_wordLength},
                       {entry.m_word + entry.m_textOffset, entry.m_textLength});
    }
    left -= count;
  }
  WriteBucketEnd(out);
}

void CWordBuckets::Clear() {
  m_buckets.clear();
  m_wordCount = 0;
  m_lastBucket = 0;
  m_kept.Clear();
}
