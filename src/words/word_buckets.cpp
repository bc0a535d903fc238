#include "words/word_buckets.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "platform/utf8_decoder.h"
#include "source/palm_latin.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kPrefetchAhead = 32;
// An entry whose word, TAB and text take at most this many bytes, as most
// do, is copied as this many: a copy of its own size would branch on that
// size, which goes this way and that from one entry to the next.
constexpr std::size_t kFixedCopy = 80;
static_assert(kFixedCopy <= CByteArena::kReadablePast);

#if defined(__SSE2__)
// A word line's first TAB or line feed (`m_stop`) and the line feed that
// ends it (`m_lineFeed`).
struct CLineEnds {
  const char* m_stop;
  const char* m_lineFeed;
};

// Finds the ends of the line at `line`, which has at least kQuickReach
// bytes from it, when its word takes fewer than 16 bytes and the whole
// line fewer than kQuickReach, as nearly every word line's do; false
// otherwise. Without a loop, and with every load placed by `line` alone:
// a search that steps through the line ends at a place the processor
// cannot foresee, twice a line, and a load placed by what one before it
// found makes each line wait for the one before.
constexpr std::size_t kQuickReach = 80;
inline bool FindLineEndsQuickly(const char* line, CLineEnds& ends) {
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const auto load = [line](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
  };
  const auto maskOf = [](__m128i equal) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(equal)));
  };
  const __m128i head = load(0);
  const std::uint32_t headFeeds = maskOf(_mm_cmpeq_epi8(head, lineFeed));
  const std::uint32_t stops = maskOf(_mm_cmpeq_epi8(head, tab)) | headFeeds;
  // No line feed lies before the first stop, so that the first line feed
  // of all is the line's.
  const std::uint64_t feeds = headFeeds |
                              std::uint64_t{maskOf(_mm_cmpeq_epi8(load(16), lineFeed))} << 16 |
                              std::uint64_t{maskOf(_mm_cmpeq_epi8(load(32), lineFeed))} << 32 |
                              std::uint64_t{maskOf(_mm_cmpeq_epi8(load(48), lineFeed))} << 48;
  // Past the first 64 bytes, with a mark at kQuickReach for none.
  const std::uint32_t lateFeeds = maskOf(_mm_cmpeq_epi8(load(64), lineFeed)) | 1u << 16;
  if (stops == 0) return false;
  std::size_t feed = static_cast<std::size_t>(std::countr_zero(feeds));
  if (feeds == 0) feed = 64 + static_cast<std::size_t>(std::countr_zero(lateFeeds));
  if (feed == kQuickReach) return false;
  ends = {line + std::countr_zero(stops), line + feed};
  return true;
}
#endif

// The least room a block of the arena must have for lines taken in one go:
// the longest plain line, its CR LF included.
constexpr std::size_t kRoomForALine = kMaxLineLength + 2;
// Lines that are kept are taken in stretches of this many bytes at first,
// twice as many each time all the lines of one were plain: what was kept
// of a line that is not, and of those behind it, is done again by the
// next call, and it is never more than was taken before it.
constexpr std::size_t kFirstStretch = 2048;

// Just behind the line feed that ends the `lines`th line of `bytes`, which
// has that many.
std::size_t EndOfLines(std::span<const char> bytes, std::uint32_t lines) {
  std::size_t end = 0;
  for (std::uint32_t i = 0; i < lines; ++i)
    end += FindByte({bytes.data() + end, bytes.size() - end}, '\n') + 1;
  return end;
}

}  // namespace

void CWordBuckets::AddChunk(CBucket& bucket) {
  bucket.m_chunks.push_back(std::make_unique_for_overwrite<CEntry[]>(kChunkEntries));
  bucket.m_sizeBefore.push_back(bucket.m_size);
  bucket.m_next = bucket.m_chunks.back().get();
  bucket.m_chunkEnd = bucket.m_next + kChunkEntries;
}

CWordBuckets::CTaken CWordBuckets::AddPlainLines(const CLineRun& run) {
  if (run.m_bytes.empty()) return {};
  if (!run.m_utf8 && run.m_staysPut) return TakeLines<false>(run.m_bytes, 0);
  return run.m_utf8 ? KeepLines<true>(run.m_bytes, run.m_staysPut, run.m_ascii)
                    : KeepLines<false>(run.m_bytes, false, 0);
}

template <bool kConvert>
CWordBuckets::CTaken CWordBuckets::KeepLines(std::span<const char> run, bool staysPut,
                                             std::size_t knownAscii) {
  CTaken all;
  std::size_t stretch = kFirstStretch;
  while (all.m_bytes < run.size() && m_wordCount < kMaxWords) {
    const std::span<const char> rest = run.subspan(all.m_bytes);
    if (staysPut) {
      // ASCII lines are taken where they lie, up to the first that holds a
      // byte of 0x80 or above, which the line source may have told.
      const std::size_t ascii =
          all.m_bytes == 0 && knownAscii > 0
              ? knownAscii
              : CountLeadingAsciiOfMany(reinterpret_cast<const std::uint8_t*>(rest.data()),
                                        rest.size());
      if (const std::size_t lineFeed = FindLastByte({rest.data(), ascii}, '\n');
          lineFeed != ascii) {
        const std::size_t lines = lineFeed + 1;
        const CTaken taken = TakeLines<false>(rest.first(lines), 0);
        all.m_bytes += taken.m_bytes;
        all.m_lines += taken.m_lines;
        if (taken.m_bytes < lines) break;
        continue;
      }
    }
    // The next whole lines that the room holds, converted or copied there
    // as a whole, and taken from there.
    const std::span<char> room = m_kept.Room(kRoomForALine);
    const std::size_t reach = std::min({rest.size(), room.size(), stretch});
    const std::size_t lastFeed = FindLastByte({rest.data(), reach}, '\n');
    // A line longer than the room is left to Add, by way of the line
    // source.
    if (lastFeed == reach) break;
    const std::span<const char> lines = rest.first(lastFeed + 1);
    std::size_t kept = lines.size();
    bool whole = true;
    if constexpr (kConvert) {
      // A line that does not convert is left to the line source, which
      // tells why; the lines before it are taken.
      const CUtf8Conversion conversion = ConvertUtf8ToPalmLatin(lines, room.data());
      kept = conversion.m_length;
      whole = conversion.m_fault == CConversionFault::kNone;
    } else {
      std::memcpy(room.data(), lines.data(), lines.size());
    }
    const CTaken taken = TakeLines<true>({room.data(), kept}, m_kept.Commit(0));
    m_kept.Commit(taken.m_bytes);
    all.m_lines += taken.m_lines;
    if (!whole || taken.m_bytes < kept) {
      all.m_bytes += EndOfLines(lines, taken.m_lines);
      break;
    }
    all.m_bytes += lines.size();
    stretch = std::min(2 * stretch, CByteArena::kLargestPiece);
  }
  return all;
}

template <bool kInArena>
CWordBuckets::CTaken CWordBuckets::TakeLines(std::span<const char> run, std::uint32_t handle) {
  CTaken taken;
  // Lines in the arena are filed by their handles there. Those that stay
  // put are filed by their place in the source, those that lie where an
  // entry can reach them; Add keeps a copy of any after them.
  const char* end = run.data() + run.size();
  const char* sourceBase = nullptr;
  if constexpr (!kInArena) {
    const std::optional<std::uint32_t> start = SourceOffset(run.data());
    if (!start) return taken;
    end = run.data() + std::min<std::size_t>(run.size(), kKept - 1 - *start);
    m_readableEnd = std::max<std::uint64_t>(m_readableEnd, std::uint64_t{*start} + run.size());
    sourceBase = m_sourceBase;
  }
  const char* line = run.data();
  while (m_wordCount < kMaxWords) {
    const auto left = static_cast<std::size_t>(end - line);
    // The TAB or the line feed, whichever comes first, and then the
    // text's line feed.
    std::size_t stop;
    const char* lineEnd;
#if defined(__SSE2__)
    if (CLineEnds ends; left >= kQuickReach && FindLineEndsQuickly(line, ends)) [[likely]] {
      stop = static_cast<std::size_t>(ends.m_stop - line);
      lineEnd = ends.m_lineFeed;
    } else
#endif
    {
      stop = FindEitherByte({line, left}, '\t', '\n');
      if (stop == left) break;
      lineEnd = line + stop;
      if (*lineEnd == '\t') {
        const std::size_t textLeft = left - stop - 1;
        const std::size_t textEnd = FindByte({lineEnd + 1, textLeft}, '\n');
        if (textEnd == textLeft) break;
        lineEnd += 1 + textEnd;
      }
    }
    // The line as the line source hands it out: a CR before the line feed
    // is cut, like any trailing control byte, and a line with another
    // one there is left to Add.
    const char* contentEnd = lineEnd;
    if (contentEnd != line && contentEnd[-1] == '\r') --contentEnd;
    const auto length = static_cast<std::size_t>(contentEnd - line);
    const std::size_t wordLength = std::min(stop, length);
    // As the line source would hand it out, and then neither a directive
    // to warn of nor a blank to trim behind the word or the line;
    // wordLength >= 1 follows from the first byte being visible.
    if (!IsLineAsItLies({line, length}) || line[0] == '#' || !IsVisible(contentEnd[-1]) ||
        !IsVisible(line[wordLength - 1]))
      break;
    CEntry entry;
    if constexpr (kInArena) {
      entry.m_at = kKept | (handle + static_cast<std::uint32_t>(line - run.data()));
    } else {
      entry.m_at = static_cast<std::uint32_t>(line - sourceBase);
    }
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
  // entries ahead are asked for, so that they are at hand when copied,
  // and its end, or the end of what a copy of the fixed size reads, which
  // often lies in the next cache line. A hint, which never faults, even
  // past the end of a kept word's storage.
  const auto prefetch = [&wordOf](const CEntry& ahead) {
    const char* const aheadWord = wordOf(ahead);
    __builtin_prefetch(aheadWord);
    __builtin_prefetch(
        aheadWord + std::max<std::size_t>(ahead.m_textOffset + ahead.m_textLength, kFixedCopy - 1));
  };
  // A local, like sourceBase.
  const std::uint64_t readableEnd = m_readableEnd;
  const auto put = [&at, &wordOf, length, readableEnd](const CEntry& entry) {
    const char* const word = wordOf(entry);
    if (entry.m_textOffset == length + 1) {
      // Word, TAB and text lie together, as they mostly do: one copy, and
      // the TAB becomes the word's end.
      const std::size_t size = BucketEntrySize(length, entry.m_textLength);
      // A kept word may be read that far in any case (CByteArena::kReadablePast).
      if (size - 1 <= kFixedCopy && ((kAnyKept && (entry.m_at & kKept) != 0) ||
                                     std::uint64_t{entry.m_at} + kFixedCopy <= readableEnd))
        std::memcpy(at, word, kFixedCopy);
      else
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
  static_assert(kChunkEntries * (kMaxLineLength + 2) + kFixedCopy <= COutputBuffer::kMostReserved);
  for (std::size_t c = 0; c < bucket.m_chunks.size(); ++c) {
    const CEntry* const chunk = bucket.m_chunks[c].get();
    const std::size_t count = std::min(left, kChunkEntries);
    const std::uint64_t sizeAfter =
        c + 1 < bucket.m_chunks.size() ? bucket.m_sizeBefore[c + 1] : bucket.m_size;
    const auto bytes = static_cast<std::size_t>(sizeAfter - bucket.m_sizeBefore[c]);
    std::uint8_t* const at = out.Reserve(bytes, kFixedCopy);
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
  m_readableEnd = 0;
  m_kept.Clear();
}
