#include "inspect/source_writer.h"

#include <array>

#include "inspect/source_check.h"
#include "platform/utf8_decoder.h"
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
  // Decided once for the whole path, since a byte of 0x80 or more means nothing in UTF-8 without
  // its neighbours.
  const bool keepHigh =
      charset == CSourceCharset::kUtf8 && (IsAscii(path) || IsMultiByteUtf8(path));
  std::string shown;
  for (char c : path) {
    const auto octet = static_cast<unsigned char>(c);
    shown.push_back(octet < 0x20 || octet == 0x7F || (octet >= 0x80 && !keepHigh) ? '?' : c);
  }
  return shown;
}

// The Palm Latin byte `byte` in UTF-8, looked up: rows and words are many.
std::string_view ByteInUtf8(char byte) {
  static const std::array<std::string, 256> kUtf8 = [] {
    std::array<std::string, 256> utf8;
    for (std::size_t b = 0; b < utf8.size(); ++b) {
      const char one = static_cast<char>(static_cast<unsigned char>(b));
      utf8[b] = PalmLatinToUtf8(std::string_view(&one, 1));
    }
    return utf8;
  }();
  return kUtf8[static_cast<unsigned char>(byte)];
}

class CSourceText {
 public:
  CSourceText(CTextOutput& out, CSourceCharset charset) : m_out(out), m_charset(charset) {}

  // Directive words and comments, all ASCII.
  CSourceText& Put(std::string_view ascii) {
    m_out += ascii;
    return *this;
  }
  // A text of the database, in the file's charset.
  template <typename CLetters>
  CSourceText& Text(const CLetters& letters, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (m_charset == CSourceCharset::kUtf8) {
        m_out += ByteInUtf8(letters[i]);
      } else {
        m_out += letters[i];
      }
    }
    return *this;
  }
  CSourceText& Text(std::string_view palm) { return Text(palm, palm.size()); }

 private:
  CTextOutput& m_out;
  CSourceCharset m_charset;
};

void PutPuzzle(CSourceText& out, const CPuzzleView& puzzle, std::size_t number) {
  out.Put("\n#puzzle \"Puzzle ").Put(std::to_string(number)).Put("\"\n");
  const std::string_view grid = puzzle.m_grid;
  for (std::size_t r = 0; r < puzzle.m_height; ++r)
    out.Text(grid.substr(r * puzzle.m_width, puzzle.m_width)).Put("\n");
  // A grid without rows takes no words: the converter refuses the marker.
  if (puzzle.m_height > 0) out.Put(kPuzzleWordsMarker).Put("\n");
  for (const CDecodedPlacement placement : puzzle.m_placements) {
    const CSpelling word = SpellingOf(puzzle, placement);
    out.Text(word, word.m_length).Put("\n");
  }
  out.Put(kPuzzleEndMarker).Put("\n");
}

void PutWords(CSourceText& out, const std::vector<CBucketView>& buckets) {
  out.Put("\n#words\n");
  for (const auto& bucket : buckets) {
    for (const CEntryView& entry : bucket.m_entries) {
      out.Text(entry.m_word);
      if (!entry.m_text.empty()) out.Put("\t").Text(entry.m_text);
      out.Put("\n");
    }
  }
}

void WriteBody(CTextOutput& text, const CDatabaseView& database, CSourceCharset charset,
               bool notUtf8) {
  CSourceText out(text, charset);
  out.Put("#title \"").Text(database.m_header.m_name).Put("\"");
  if (notUtf8) out.Text(kNotUtf8);
  out.Put("\n");
  const CCatalogueView& catalogue = database.m_catalogue;
  if (!catalogue.m_info.empty()) out.Put("#Info \"").Text(catalogue.m_info).Put("\"\n");
  for (std::size_t p = 0; p < catalogue.m_puzzles.size(); ++p)
    PutPuzzle(out, catalogue.m_puzzles[p], p + 1);
  if (catalogue.m_wordCount > 0) PutWords(out, database.m_buckets);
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

// Whether the text it takes is valid UTF-8 with a character of more than
// one byte, as IsMultiByteUtf8 (source/palm_latin.h) tells of a whole
// text: the converter would then read it as UTF-8.
class CUtf8Judge final : public CTextSink {
 public:
  void Take(std::string_view text) override {
    if (m_invalid) return;
    for (const char c : text) {
      const auto step = m_decoder.Step(static_cast<std::uint8_t>(c));
      if (step == CUtf8Decoder::CStep::kInvalid) {
        m_invalid = true;
        return;
      }
      if (step == CUtf8Decoder::CStep::kCharacter && m_decoder.WasMultiByte()) m_multiByte = true;
    }
  }
  bool IsMultiByteUtf8() const { return !m_invalid && !m_decoder.InSequence() && m_multiByte; }

 private:
  CUtf8Decoder m_decoder;
  bool m_invalid = false;
  bool m_multiByte = false;
};

}  // namespace

CSourceCharset ChooseSourceCharset(const CDatabaseView& database) {
  std::array<bool, 256> used{};
  const auto note = [&used](std::string_view text) {
    for (char c : text) used[static_cast<unsigned char>(c)] = true;
  };
  note(database.m_header.m_name);
  note(database.m_catalogue.m_info);
  for (const auto& puzzle : database.m_catalogue.m_puzzles) note(puzzle.m_grid);
  for (const auto& bucket : database.m_buckets) {
    for (const CEntryView& entry : bucket.m_entries) {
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

void WriteSource(CTextOutput& out, const CDatabaseView& database, std::string_view madeFrom,
                 CSourceCharset charset) {
  const std::string header = Header(madeFrom, database.m_fileSize, charset);
  bool notUtf8 = false;
  if (charset == CSourceCharset::kPalmLatin) {
    // The source is read once to judge it, before a byte of it is written.
    CUtf8Judge judge;
    {
      CTextOutput judged(judge);
      judged += header;
      WriteBody(judged, database, charset, false);
      judged.Flush();
    }
    notUtf8 = judge.IsMultiByteUtf8();
  }
  out += header;
  if (notUtf8) out += kNotUtf8Note;
  WriteBody(out, database, charset, notUtf8);
}

std::string FormatSource(const CDatabaseView& database, std::string_view madeFrom,
                         CSourceCharset charset) {
  return TextOf([&](CTextOutput& out) { WriteSource(out, database, madeFrom, charset); });
}

bool IsSourceOfOurs(std::string_view start) {
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  return start.starts_with(kFirstComment);
}

bool MakeSource(const CDatabaseView& database, std::string_view madeFrom, std::string& source,
                CDecodeError& refusal) {
  if (!CheckSourceCanBeWritten(database, refusal)) return false;
  source = FormatSource(database, madeFrom, ChooseSourceCharset(database));
  return true;
}
