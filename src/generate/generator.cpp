#include "generate/generator.h"

#include <algorithm>
#include <cmath>

#include "generate/draft.h"
#include "generate/grid_maker.h"
#include "generate/random_source.h"
#include "generate/word_trie.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kSeedCommentStart = "; plexary-generate --seed ";

// Tries at one size: on a given size before giving up, on each size while
// the smallest that fits is looked for.
constexpr int kAttemptsAtGivenSize = 40;
constexpr int kAttemptsWhileGrowing = 6;
constexpr std::size_t kLargestSide = 255;

std::string Quoted(std::string_view word, bool utf8) {
  std::string quoted = "\"";
  quoted += utf8 ? PalmLatinToUtf8(word) : std::string(word);
  quoted += '"';
  return quoted;
}

std::string DoesNotFit(const CGridSize& size) {
  return "The words of this puzzle do not fit into " + DescribeGridSize(size) + ".";
}

// Each letter once, in the order the words first use it.
std::string LettersOf(const std::vector<CDraftWord>& words) {
  std::array<bool, 256> seen{};
  std::string letters;
  for (const CDraftWord& word : words) {
    for (const char c : word.m_text) {
      const auto octet = static_cast<unsigned char>(c);
      if (!seen[octet]) letters.push_back(c);
      seen[octet] = true;
    }
  }
  return letters;
}

// The grid in the smallest square that fits, growing from the longest word
// and from the side the letters would fill without a single crossing.
std::optional<CByteArray> MakeSmallestSquare(CGridMaker& maker,
                                             const std::vector<std::string>& words,
                                             CRandomSource& random, CGridSize& size) {
  std::size_t letters = 0;
  std::size_t longest = 0;
  for (const std::string& word : words) {
    letters += word.size();
    longest = std::max(longest, word.size());
  }
  auto side = std::max(
      longest, static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(letters)))));
  for (; side <= kLargestSide; ++side) {
    const auto s = static_cast<std::int32_t>(side);
    if (auto made = maker.Make(s, s, random, kAttemptsWhileGrowing)) {
      size = {s, s};
      return made;
    }
  }
  return std::nullopt;
}

class CPuzzleMaker {
 public:
  CPuzzleMaker(const CDraft& draft, const CGenerateSettings& settings, const CWordTrie& forbidden)
      : m_draft(draft), m_settings(settings), m_forbidden(forbidden) {}

  // The rows of `puzzle`, one string of Palm Latin each.
  std::optional<CLineError> Make(const CDraftPuzzle& puzzle, std::uint64_t seed, CByteArray& grid,
                                 CGridSize& size) const;

 private:
  std::optional<CLineError> CheckLengths(const CDraftPuzzle& puzzle,
                                         std::optional<CGridSize> size) const;

  const CDraft& m_draft;
  const CGenerateSettings& m_settings;
  const CWordTrie& m_forbidden;
};

std::optional<CLineError> CPuzzleMaker::CheckLengths(const CDraftPuzzle& puzzle,
                                                     std::optional<CGridSize> size) const {
  const std::size_t longest =
      size ? static_cast<std::size_t>(std::max(size->m_width, size->m_height)) : kLargestSide;
  for (const CDraftWord& word : puzzle.m_words) {
    if (word.m_text.size() <= longest) continue;
    const std::string limit = size ? "both sides of the grid " + DescribeGridSize(*size)
                                   : "the longest side a grid can have, 255";
    return CLineError{word.m_line, "The word " + Quoted(word.m_text, m_draft.m_utf8) +
                                       " is longer than " + limit + "!"};
  }
  return std::nullopt;
}

std::optional<CLineError> CPuzzleMaker::Make(const CDraftPuzzle& puzzle, std::uint64_t seed,
                                             CByteArray& grid, CGridSize& size) const {
  if (puzzle.m_words.empty()) return CLineError{puzzle.m_line, "This puzzle has no words to hide!"};
  if (auto fault = CheckPuzzleWords(puzzle.m_words, m_settings.m_forbidden, m_draft.m_utf8))
    return fault;
  const std::optional<CGridSize> given =
      puzzle.m_shape.m_size ? puzzle.m_shape.m_size : m_settings.m_size;
  if (auto fault = CheckLengths(puzzle, given)) return fault;

  std::vector<std::string> words;
  CWordTrie trie = m_forbidden;
  for (const CDraftWord& word : puzzle.m_words) {
    trie.Add(word.m_text, static_cast<std::int32_t>(words.size()));
    words.push_back(word.m_text);
  }
  trie.Freeze();
  const std::string fill = m_settings.m_fill ? *m_settings.m_fill : LettersOf(puzzle.m_words);
  const std::uint8_t directions =
      puzzle.m_shape.m_directions.value_or(m_settings.m_directions.value_or(kAllDirections));
  CGridMaker maker(trie, words, fill, directions);
  CRandomSource random(seed);

  const auto made = given
                        ? maker.Make(given->m_width, given->m_height, random, kAttemptsAtGivenSize)
                        : MakeSmallestSquare(maker, words, random, size);
  if (given) size = *given;
  if (!made) return CLineError{puzzle.m_line, DoesNotFit(given ? *given : CGridSize{255, 255})};
  grid = *made;
  return std::nullopt;
}

std::string RowsText(const CByteArray& grid, const CGridSize& size, const CDraft& draft,
                     const std::string& lineEnd) {
  std::string text;
  const auto width = static_cast<std::size_t>(size.m_width);
  for (std::size_t row = 0; row < static_cast<std::size_t>(size.m_height); ++row) {
    const std::string_view letters(reinterpret_cast<const char*>(grid.data()) + row * width, width);
    text += draft.m_writeUtf8 ? PalmLatinToUtf8(letters) : std::string(letters);
    text += lineEnd;
  }
  return text;
}

}  // namespace

bool IsGeneratedSource(std::string_view start) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  return start.starts_with(kSeedCommentStart);
}

std::string SeedComment(const CGenerateSettings& settings) {
  std::string comment = std::string(kSeedCommentStart) + std::to_string(settings.m_seed);
  if (!settings.m_optionsText.empty()) comment += " " + settings.m_optionsText;
  return comment;
}

std::optional<CLineError> GenerateSource(std::string_view draftBytes,
                                         const CGenerateSettings& settings, std::string& source) {
  CDraft draft;
  CLineError error;
  if (!ReadDraft(draftBytes, draft, error)) return error;
  CWordTrie forbidden;
  for (const std::string& word : settings.m_forbidden) forbidden.Add(word, CWordTrie::kForbidden);
  const CPuzzleMaker maker(draft, settings, forbidden);

  source.clear();
  source.append(draftBytes.substr(0, draft.m_topAt));
  source += SeedComment(settings);
  source += draft.m_firstLineEnd;
  std::size_t copied = draft.m_topAt;
  for (std::size_t i = 0; i < draft.m_puzzles.size(); ++i) {
    const CDraftPuzzle& puzzle = draft.m_puzzles[i];
    CByteArray grid;
    CGridSize size;
    if (auto fault = maker.Make(puzzle, DeriveSeed(settings.m_seed, i), grid, size)) return fault;
    source.append(draftBytes.substr(copied, puzzle.m_rowsAt - copied));
    source += RowsText(grid, size, draft, puzzle.m_lineEnd);
    copied = puzzle.m_rowsAt;
  }
  source.append(draftBytes.substr(copied));
  return std::nullopt;
}
