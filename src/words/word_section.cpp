// The word section: every line after "#words" is a word, optionally
// followed by a TAB and its text, filed into the bucket record of its
// length.
//
// Word bucket record N (all words of N bytes); numbers big-endian:
//   offset  size  field
//        0     2  entry count
//        2     2  zero
//        4     .  entries: the N bytes of the word, 0x00, the text, 0x00
//     last     1  end mark 0x00, where a reader expects the next entry
#include <algorithm>
#include <cstring>
#include <limits>

#include "app/converter.h"
#include "words/word_cleanup.h"

namespace {

constexpr std::string_view kEmptyWord = "Word is empty after clean-up!";
constexpr std::string_view kTooManyWords = "Too many words!";
// The catalogue header stores the word count in 16 bits.
constexpr std::int32_t kMaxWords = std::numeric_limits<std::uint16_t>::max();

void AppendEntry(CRecord& bucket, std::string_view word,
                 std::string_view text) {
  // The entry takes the end mark's place and a new end mark follows it.
  // One piece for the whole entry: this runs for every word of the source.
  bucket.Shrink(1);
  std::uint8_t* out = bucket.Extend(word.size() + text.size() + 3);
  if (!word.empty()) std::memcpy(out, word.data(), word.size());
  out[word.size()] = 0;
  out += word.size() + 1;
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
  out[text.size() + 1] = 0;
  const auto count = static_cast<std::uint16_t>(
      ((bucket.Front(0) << 8) | bucket.Front(1)) + 1);
  bucket.Front(0) = static_cast<std::uint8_t>(count >> 8);
  bucket.Front(1) = static_cast<std::uint8_t>(count & 0xFF);
}

}  // namespace

bool CConverter::ParseWords() {
  for (;;) {
    switch (ReadSignificantLine()) {
      case CLineStatus::kEnd:
        return true;
      case CLineStatus::kFailed:
        return false;
      case CLineStatus::kLine:
        if (!AddWordLine(Line())) return false;
        break;
    }
  }
}

bool CConverter::AddWordLine(std::string_view line) {
  const std::size_t tab = line.find('\t');
  const std::string_view wordPart = line.substr(0, tab);
  const std::string_view text =
      tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);

  const std::string_view word =
      CleanWord(wordPart, m_options.m_caseMode, m_options.m_stripSet,
                m_wordScratch);
  // Bucket 0 is the catalogue record, so an empty word has no place; it is
  // refused rather than silently dropped.
  if (word.empty()) return Fail(kEmptyWord);
  if (m_wordCount >= kMaxWords) return Fail(kTooManyWords);

  CRecord* bucket = m_database.Record(word.size());
  if (bucket == nullptr) {
    auto fresh = std::make_unique<CRecord>();
    std::fill_n(fresh->Extend(kEmptyBucketSize), kEmptyBucketSize, 0);
    bucket = fresh.get();
    m_database.SetRecord(word.size(), std::move(fresh));
  }
  AppendEntry(*bucket, word, text);
  ++m_wordCount;
  m_sizes.SetRecordSize(word.size(), bucket->size());
  if (!m_sizes.FitsTheFormat()) return Fail(kDatabaseTooLarge);
  return true;
}
