#include "inspect/source_writer.h"

#include <array>

#include "inspect/source_check.h"
#include "source/format.h"
#include "source/palm_latin.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Never part of UTF-8. The converter judges the encoding on the lines it
// reads, not the comments, and ignores what follows a quoted argument, so
// it goes behind the title.
constexpr std::string_view kNotUtf8 = " \xFF";
constexpr std::string_view kFirstComment = "; Made by plexary-inspect --source from ";
constexpr std::string_view kNotUtf8Note =
    "; The byte behind the title keeps this file from being read as UTF-8.\n";

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// `path` for a comment line: no control byte, and nothing but ASCII unless
// it is UTF-8 in a UTF-8 file.
std::string ShownPath(std::string_view path, CSourceCharset charset) {
  const bool keepHigh =
      charset == CSourceCharset::kUtf8 && (IsAscii(path) || IsMultiByteUtf8(path));
  std::string shown;
  for (char c : path) {
    const auto octet = static_cast<unsigned char>(c);
    shown.push_back(octet < 0x20 || octet == 0x7F || (octet >= 0x80 && !keepHigh) ? '?' : c);
  }
  return shown;
}

class CSourceText {
 public:
  explicit CSourceText(CSourceCharset charset) : m_charset(charset) {}

  // Directive words and comments, all ASCII.
  CSourceText& Put(std::string_view ascii) {
    m_text += ascii;
    return *this;
  }
  // A text of the database, in the file's charset.
  CSourceText& Text(std::string_view palm) {
    m_text += m_charset == CSourceCharset::kUtf8 ? PalmLatinToUtf8(palm) : std::string(palm);
    return *this;
  }
  const std::string& Get() const { return m_text; }

 private:
  CSourceCharset m_charset;
  std::string m_text;
};

void PutPuzzle(CSourceText& out, const CDecodedPuzzle& puzzle, std::size_t number) {
  out.Put("\n#puzzle \"Puzzle ").Put(std::to_string(number)).Put("\"\n");
  const std::string_view grid = puzzle.m_grid;
  for (std::size_t r = 0; r < puzzle.m_height; ++r)
    out.Text(grid.substr(r * puzzle.m_width, puzzle.m_width)).Put("\n");
  // A grid without rows takes no words: the converter refuses the marker.
  if (puzzle.m_height > 0) out.Put(kPuzzleWordsMarker).Put("\n");
  for (const auto& placement : puzzle.m_placements)
    out.Text(SpellPlacement(puzzle, placement)).Put("\n");
  out.Put(kPuzzleEndMarker).Put("\n");
}

void PutWords(CSourceText& out, const std::vector<CDecodedBucket>& buckets) {
  out.Put("\n#words\n");
  for (const auto& bucket : buckets) {
    for (const auto& entry : bucket.m_entries) {
      out.Text(entry.m_word);
      if (!entry.m_text.empty()) out.Put("\t").Text(entry.m_text);
      out.Put("\n");
    }
  }
}

std::string Body(const CDecodedDatabase& database, CSourceCharset charset, bool notUtf8) {
  CSourceText out(charset);
  out.Put("#title \"").Text(database.m_header.m_name).Put("\"");
  if (notUtf8) out.Text(kNotUtf8);
  out.Put("\n");
  const CDecodedCatalogue& catalogue = database.m_catalogue;
  if (!catalogue.m_info.empty()) out.Put("#Info \"").Text(catalogue.m_info).Put("\"\n");
  for (std::size_t p = 0; p < catalogue.m_puzzles.size(); ++p)
    PutPuzzle(out, catalogue.m_puzzles[p], p + 1);
  if (catalogue.m_wordCount > 0) PutWords(out, database.m_buckets);
  return out.Get();
}

std::string Header(std::string_view madeFrom, std::size_t size, CSourceCharset charset) {
  std::string header = charset == CSourceCharset::kUtf8 ? std::string(kByteOrderMark) : "";
  header += std::string(kFirstComment) + ShownPath(madeFrom, charset) + " (" +
            std::to_string(size) + " bytes).\n";
  header += "; Converted without options, it gives that database again, byte for byte.\n";
  if (charset == CSourceCharset::kPalmLatin)
    header += "; Saved in 8-bit Palm Latin, the handheld's character set, not in UTF-8.\n";
  return header;
}

}  // namespace

CSourceCharset ChooseSourceCharset(const CDecodedDatabase& database) {
  std::array<bool, 256> used{};
  const auto note = [&used](std::string_view text) {
    for (char c : text) used[static_cast<unsigned char>(c)] = true;
  };
  note(database.m_header.m_name);
  note(database.m_catalogue.m_info);
  for (const auto& puzzle : database.m_catalogue.m_puzzles) note(puzzle.m_grid);
  for (const auto& bucket : database.m_buckets) {
    for (const auto& entry : bucket.m_entries) {
      note(entry.m_word);
      note(entry.m_text);
    }
  }
  for (std::size_t byte = 0; byte < used.size(); ++byte) {
    if (!used[byte]) continue;
    const auto back = UnicodeToPalmLatin(PalmLatinToUnicode(static_cast<std::uint8_t>(byte)));
    if (!back || *back != byte) return CSourceCharset::kPalmLatin;
  }
  return CSourceCharset::kUtf8;
}

std::string FormatSource(const CDecodedDatabase& database, std::string_view madeFrom,
                         CSourceCharset charset) {
  const std::string header = Header(madeFrom, database.m_fileSize, charset);
  const std::string body = Body(database, charset, false);
  if (charset == CSourceCharset::kPalmLatin && IsMultiByteUtf8(header + body))
    return header + std::string(kNotUtf8Note) + Body(database, charset, true);
  return header + body;
}

bool IsSourceOfOurs(std::string_view start) {
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  return start.starts_with(kFirstComment);
}

bool MakeSource(const CDecodedDatabase& database, std::string_view madeFrom, std::string& source,
                CDecodeError& refusal) {
  if (!CheckSourceCanBeWritten(database, refusal)) return false;
  source = FormatSource(database, madeFrom, ChooseSourceCharset(database));
  return true;
}
