#include "generate/generator.h"

#include <span>

#include "generate/draft_reader.h"
#include "generate/puzzle_maker.h"
#include "generate/random_source.h"
#include "source/encoding_detector.h"
#include "source/palm_latin.h"
#include "source/source_lines.h"

namespace {

constexpr std::string_view kSeedCommentStart = "; plexary-generate --seed ";

bool HasHighLetter(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Whether letters above ASCII put into `draft` go in as UTF-8: for a UTF-8
// draft, and for one whose lines are all ASCII, which reads the same
// either way; judged on the significant lines, as the converter judges.
bool WritesUtf8(std::string_view draft) {
  CMemoryBytes stream({reinterpret_cast<const std::uint8_t*>(draft.data()), draft.size()});
  CSourceLines lines(stream);
  bool high = false;
  for (CLineStatus status; (status = lines.Next()) != CLineStatus::kEnd;) {
    if (status == CLineStatus::kLine) high = high || HasHighLetter(lines.Line());
  }
  return lines.IsUtf8() || !high;
}

// The draft's first line: where a comment line goes above it, and the
// line end it takes.
struct CTop {
  std::size_t m_at = 0;
  std::size_t m_lineEnd = 0;  // where the first line's line end starts
  std::string m_lineEndText = "\n";
  bool m_hasSeedComment = false;
};

CTop TopOf(std::string_view draft) {
  CTop top;
  if (draft.starts_with(kByteOrderMarkText)) top.m_at = kByteOrderMarkText.size();
  std::size_t feed = draft.find('\n', top.m_at);
  if (feed == std::string_view::npos) feed = draft.size();
  top.m_lineEnd = feed;
  if (feed > top.m_at && feed < draft.size() && draft[feed - 1] == '\r') {
    top.m_lineEnd = feed - 1;
    top.m_lineEndText = "\r\n";
  }
  top.m_hasSeedComment = IsGeneratedSource(draft.substr(top.m_at));
  return top;
}

std::string RowsText(const CMadeGrid& grid, bool utf8, const std::string& lineEnd) {
  std::string text;
  const auto width = static_cast<std::size_t>(grid.m_size.m_width);
  for (std::size_t row = 0; row < static_cast<std::size_t>(grid.m_size.m_height); ++row) {
    const std::string_view letters(
        reinterpret_cast<const char*>(grid.m_letters.data()) + row * width, width);
    text += utf8 ? PalmLatinToUtf8(letters) : std::string(letters);
    text += lineEnd;
  }
  return text;
}

// The source, put together as the draft is read: the draft's bytes, and
// the edits in their order.
class CSourceBuilder {
 public:
  CSourceBuilder(std::string_view draft, CMadeSource& source) : m_draft(draft), m_source(source) {}

  void Apply(CDraftEdit edit) {
    m_source.AppendDraft(m_draft.substr(m_copied, edit.m_begin - m_copied));
    m_source.AppendText(std::move(edit.m_text));
    m_copied = edit.m_end;
  }
  void Finish() { m_source.AppendDraft(m_draft.substr(m_copied)); }

 private:
  std::string_view m_draft;
  CMadeSource& m_source;
  std::size_t m_copied = 0;
};

}  // namespace

bool IsGeneratedSource(std::string_view start) {
  if (start.starts_with(kByteOrderMarkText)) start.remove_prefix(kByteOrderMarkText.size());
  return start.starts_with(kSeedCommentStart);
}

std::string SeedComment(const CGenerateSettings& settings) {
  std::string comment = std::string(kSeedCommentStart) + std::to_string(settings.m_seed);
  if (!settings.m_optionsText.empty()) comment += " " + settings.m_optionsText;
  return comment;
}

std::string CMadeSource::Joined() const {
  std::size_t size = 0;
  for (const std::string_view piece : m_pieces) size += piece.size();
  std::string joined;
  joined.reserve(size);
  for (const std::string_view piece : m_pieces) joined += piece;
  return joined;
}

CGenerated GenerateSource(std::string_view draft, const CGenerateSettings& settings,
                          std::string& source) {
  CMadeSource pieces;
  CGenerated generated = GenerateSource(draft, settings, pieces);
  source = pieces.Joined();
  return generated;
}

CGenerated GenerateSource(std::string_view draft, const CGenerateSettings& settings,
                          CMadeSource& source) {
  CGenerated generated;
  source.Clear();
  CSourceBuilder builder(draft, source);
  const CTop top = TopOf(draft);
  const std::string comment = SeedComment(settings);
  builder.Apply(top.m_hasSeedComment ? CDraftEdit{top.m_at, top.m_lineEnd, comment}
                                     : CDraftEdit{top.m_at, top.m_at, comment + top.m_lineEndText});
  // Letters of --fill above ASCII go in as the whole draft says, which the
  // lines read so far may not tell yet; a word's letters come with a line
  // that told.
  const bool fillDecides = settings.m_fill && HasHighLetter(*settings.m_fill);
  const bool fillUtf8 = fillDecides && WritesUtf8(draft);
  CDraftReader reader(draft, settings.m_case);
  CPuzzleMaker maker(settings);
  std::optional<CLineError> unmade;
  CDraftPuzzle puzzle;
  for (std::uint64_t index = 0;; ++index) {
    const CDraftReader::CStatus status = reader.Next(puzzle);
    for (CLineError& warning : reader.TakeWarnings())
      generated.m_warnings.push_back(std::move(warning));
    if (status == CDraftReader::CStatus::kFailed) {
      generated.m_fault = reader.Fault();
      break;
    }
    if (status == CDraftReader::CStatus::kEnd) {
      generated.m_fault = unmade;
      break;
    }
    // Once a puzzle cannot be made, the rest of the draft is only checked:
    // its faults come first.
    if (unmade) continue;
    const bool utf8 = reader.IsUtf8();
    CMadeGrid grid;
    unmade =
        maker.Make(puzzle, DeriveSeed(settings.m_seed, index), utf8, grid, generated.m_warnings);
    if (unmade) continue;
    builder.Apply({puzzle.m_rowsAt, puzzle.m_rowsAt,
                   RowsText(grid, fillDecides ? fillUtf8 : utf8, puzzle.m_lineEnd)});
    for (CDraftEdit& rewrite : puzzle.m_rewrites) builder.Apply(std::move(rewrite));
  }
  if (generated.m_fault) {
    source.Clear();
    return generated;
  }
  builder.Finish();
  return generated;
}
