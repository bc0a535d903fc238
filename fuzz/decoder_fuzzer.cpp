// libFuzzer target: plexary-inspect's reading and showing of a database,
// on arbitrary bytes. Decoding must stay inside the bytes and either fail
// with a fault inside the file, or accept a file that keeps every
// invariant; an accepted file must then render as the text report (plain
// and coloured) and as the answer-key page, with every puzzle pictured.
// And --source must keep its promise: an accepted file is either refused
// with a reason at an offset inside it, or its source, converted by
// plexary in-process without options, gives the same file byte for byte,
// in UTF-8 and in Palm Latin alike; and a refused file's source, written
// regardless, must not give it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/converter.h"
#include "database_invariants.h"
#include "inspect/database_decoder.h"
#include "inspect/html_page.h"
#include "inspect/source_writer.h"
#include "inspect/text_report.h"
#include "platform/console.h"
#include "private_directory.h"

namespace {

constexpr std::string_view kFileName = "fuzz.pdb";

[[noreturn]] void Violated(const std::string& what) {
  std::fprintf(stderr, "\n*** invariant violated: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

class CLastShown final : public CConsole {
 public:
  void Show(std::string_view caption, std::string_view text) override {
    m_last = std::string(caption) + ": " + std::string(text);
  }
  void Report(const CDiagnostic& diagnostic) override {
    m_last.clear();
    AppendConsoleLine(m_last, diagnostic);
  }
  std::string m_last;
};

struct CConverted {
  int m_status = 1;
  std::string m_shown;      // the last text the run showed
  std::size_t m_files = 0;  // written besides the source
  std::string m_database;   // the one file written, if just one
};

// Converts `source` without options in the private directory, in-process.
CConverted ConvertBack(const std::string& source) {
  static const CPrivateDirectory directory;
  const CInside inside(directory);
  {
    std::ofstream out("source.txt", std::ios::binary);
    out.write(source.data(), static_cast<std::streamsize>(source.size()));
    if (!out) Violated("cannot write the source file");
  }
  CConverted result;
  CLastShown console;
  {
    CConverter converter(console);
    result.m_status = converter.Run("source.txt");
  }
  result.m_shown = console.m_last;
  std::vector<std::string> written = directory.List();
  std::erase(written, "source.txt");
  result.m_files = written.size();
  if (written.size() == 1) {
    std::ifstream in(written.front(), std::ios::binary);
    result.m_database.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  directory.Empty();
  return result;
}

// Either way round: a source written comes back as the file, and a refusal
// is never needless, since the source written regardless would not.
void CheckSourceRoundTrip(std::span<const std::uint8_t> file, const CDatabaseView& database) {
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  std::string source;
  CDecodeError refusal;
  if (!MakeSource(database, kFileName, source, refusal)) {
    if (refusal.m_message.empty()) Violated("--source refused a database without a reason");
    if (refusal.m_offset >= file.size()) Violated("--source refused at an offset beyond the file");
    const CConverted anyway =
        ConvertBack(FormatSource(database, kFileName, ChooseSourceCharset(database)));
    if (anyway.m_status == 0 && anyway.m_database == bytes)
      Violated("--source refused a database its source gives back: " +
               DescribeDecodeError(refusal));
    return;
  }
  // The charset chosen, and 8-bit Palm Latin, which carries any byte and
  // is chosen only where UTF-8 would not.
  for (const std::string& written :
       {source, FormatSource(database, kFileName, CSourceCharset::kPalmLatin)}) {
    const CConverted back = ConvertBack(written);
    if (back.m_status != 0) Violated("the source --source wrote does not convert: " + back.m_shown);
    if (back.m_files != 1)
      Violated("converting the source wrote " + std::to_string(back.m_files) + " files");
    if (back.m_database != bytes)
      Violated("the source --source wrote converts to another database (" +
               std::to_string(back.m_database.size()) + " bytes, not " +
               std::to_string(file.size()) + ")");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  CDatabaseView database;
  CDecodeError error;
  if (!DecodeDatabase(file, database, error)) {
    if (error.m_offset > size) Violated("a fault reported beyond the end of the file");
    if (error.m_message.empty()) Violated("a fault without an explanation");
    if (DescribeDecodeError(error).empty()) Violated("a fault described as nothing");
    return 0;
  }
  const std::string broken = FindBrokenInvariant(file, CopyOf(database));
  if (!broken.empty()) Violated("the decoder accepted a file where " + broken);

  for (const bool colour : {false, true})
    if (FormatTextReport(database, kFileName, colour).empty()) Violated("an empty report");
  const std::string page = FormatHtmlPage(database, kFileName);
  if (Occurrences(page, "<section class=\"puzzle\"") != database.m_catalogue.m_puzzles.size())
    Violated("the page does not picture every puzzle once");
  CheckSourceRoundTrip(file, database);
  return 0;
}
