#include "words/word_buckets.h"

#include <limits>

#include "pdb/word_bucket.h"
#include "words/word_cleanup.h"

namespace {

// The catalogue header stores the word count in 16 bits.
constexpr std::size_t kMaxWords = std::numeric_limits<std::uint16_t>::max();

}  // namespace

std::string_view CWordBuckets::Add(std::string_view line, const CWordRules& rules) {
  const std::size_t tab = line.find('\t');
  const std::string_view wordPart = line.substr(0, tab);
  const std::string_view text =
      tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);

  const std::string_view word = CleanWord(wordPart, rules.m_caseMode, rules.m_stripSet, m_scratch);
  if (word.empty()) return kEmptyWord;
  if (m_wordCount >= kMaxWords) return kTooManyWords;

  if (word.size() >= m_buckets.size()) m_buckets.resize(word.size() + 1);
  std::unique_ptr<CRecord>& bucket = m_buckets[word.size()];
  if (!bucket) bucket = EmptyBucket();
  AppendBucketEntry(*bucket, word, text);
  ++m_wordCount;
  m_lastBucket = word.size();
  return {};
}

std::vector<std::unique_ptr<CRecord>> CWordBuckets::TakeBuckets() {
  m_wordCount = 0;
  m_lastBucket = 0;
  std::vector<std::unique_ptr<CRecord>> taken = std::move(m_buckets);
  m_buckets.clear();
  return taken;
}
