// libFuzzer target: plexary-inspect's reading and showing of a database,
// on arbitrary bytes. Decoding must stay inside the bytes and either fail
// with a fault inside the file, or accept a file that keeps every
// invariant; an accepted file must then render as the text report (plain
// and coloured) and as the answer-key page, with every puzzle pictured.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "database_invariants.h"
#include "inspect/database_decoder.h"
#include "inspect/html_page.h"
#include "inspect/text_report.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  CDecodedDatabase database;
  CDecodeError error;
  if (!DecodeDatabase(file, database, error)) {
    if (error.m_offset > size) Violated("a fault reported beyond the end of the file");
    if (error.m_message.empty()) Violated("a fault without an explanation");
    if (DescribeDecodeError(error).empty()) Violated("a fault described as nothing");
    return 0;
  }
  const std::string broken = FindBrokenInvariant(file, database);
  if (!broken.empty()) Violated("the decoder accepted a file where " + broken);

  for (const bool colour : {false, true})
    if (FormatTextReport(database, kFileName, colour).empty()) Violated("an empty report");
  const std::string page = FormatHtmlPage(database, kFileName);
  if (Occurrences(page, "<section class=\"puzzle\"") != database.m_catalogue.m_puzzles.size())
    Violated("the page does not picture every puzzle once");
  return 0;
}
