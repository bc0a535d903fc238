// The word section: every line after "#words" is a word, optionally
// followed by a TAB and its text, filed into the bucket record of its
// length (pdb/word_bucket.h). Bucket 0 is the catalogue's, so an empty word
// has no place: it is refused rather than silently dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/record.h"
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
  // Files one line of the word section. Gives the fault's text, or an
  // empty text when the line was filed.
  std::string_view Add(std::string_view line, const CWordRules& rules);

  std::size_t WordCount() const { return m_wordCount; }
  // The bucket the last word went into, by its index (the word's length).
  std::size_t LastBucket() const { return m_lastBucket; }
  std::size_t BucketSize(std::size_t index) const { return m_buckets[index]->size(); }
  // The buckets by length, index 0 and the lengths without words empty
  // (null); they are handed over and the builder is left empty.
  std::vector<std::unique_ptr<CRecord>> TakeBuckets();

 private:
  std::vector<std::unique_ptr<CRecord>> m_buckets;
  std::size_t m_wordCount = 0;
  std::size_t m_lastBucket = 0;
  // Where a word is cleaned up; kept, so that its storage serves every line.
  std::string m_scratch;
};
