/*
 * Writes a word database as an HTML page for printing: numbered hints with blanks to fill in,
 * grouped by word length, and the numbered answers, either after the clues or as a page of their
 * own. WriteClues and WriteAnswers both count entries while walking the buckets in the same order,
 * and that alone ties answer 12 to clue 12, so a change of order or a skipped entry in one must be
 * made in the other. The style depends on the database too, as the number column is sized from the
 * word count.
 */
#include "inspect/clue_sheet.h"

#include <algorithm>
#include <cmath>

#include "inspect/html_text.h"
#include "inspect/print_layout.h"
#include "inspect/print_style.h"
#include "inspect/sheet_markup.h"
#include "inspect/word_order.h"

namespace {

constexpr std::string_view kInstruction = "Write the word for each hint on its blank.";

// The type of the clues and the answers, in points.
constexpr double kCluePoints = 12.0;
// AnswerColumns measures with this size and Style prints with it; were the two to differ, the
// columns would no longer fit the words.
constexpr double kAnswerPoints = 11.0;

// Behind the pages' common style (BaseStyle).
constexpr std::string_view kStyle = R"(
table.clues { border-collapse: collapse; width: 100%; }
table.clues > thead th { text-align: left; font-weight: normal; padding: 0 0 .6rem; }
table.clues td, table.clues tbody > tr > th { text-align: left; padding: .15rem 0; }
tbody.group > tr > th { padding-top: .9rem; }
tbody.group h2 { margin: 0; }
tr.clue td { padding-left: var(--number); text-indent: calc(-1 * var(--number)); }
.number { display: inline-block; min-width: calc(var(--number) - .3em); text-indent: 0;
          font-weight: 700; }
.blank { font: 700 1em ui-monospace, "DejaVu Sans Mono", monospace; letter-spacing: .05em;
         white-space: pre-wrap; }
table.answers { margin-top: 2.5rem; }
.answer-row { display: grid; gap: .2rem 1.2em; }
.answer { white-space: pre; }
)";

std::string Number(std::size_t value) { return std::to_string(value); }

// "_ _ _" for "dog": a mark for every letter or digit, anything else (a
// space, a hyphen) as it stands, a space wider than the gaps.
void WriteBlank(CTextOutput& out, std::string_view word) {
  // Goes byte by byte, so each byte counts as one letter: "a-b" becomes "_ - _".
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i > 0) out += ' ';
    const char byte = word[i];
    if (IsLetterOrDigit(byte)) {
      out += '_';
    } else if (byte == ' ') {
      // An em space, which stays wider than the plain spaces written on either side of it.
      out += "&#8195;";
    } else {
      out += EscapedByte(byte);
    }
  }
}

// Also the last number the clues reach, which is why the widths of the number columns are taken
// from it.
std::size_t WordCount(const CDatabaseView& database) {
  std::size_t count = 0;
  for (const auto& bucket : database.m_buckets) count += bucket.m_entries.size();
  return count;
}

// The title goes into a thead because browsers repeat that at the top of each printed page a table
// runs over. The name is escaped here but `subtitle` is not, so it must be ready markup.
std::string Head(const CDatabaseView& database, bool nameLine, std::string_view subtitle) {
  std::string out =
      "<thead><tr><th>\n<p class=\"set-title\">" + Escaped(database.m_header.m_name) + "</p>\n";
  if (nameLine) out += NameLine();
  if (!subtitle.empty()) out += "<p class=\"continued\">" + std::string(subtitle) + "</p>\n";
  return out + "</th></tr></thead>\n";
}

void WriteClues(CTextOutput& out, const CDatabaseView& database) {
  out += "<table class=\"clues\">\n" + Head(database, true, "") +
         "<tbody>\n<tr><td><p class=\"info\">" + std::string(kInstruction) +
         "</p></td></tr>\n</tbody>\n";
  // Counts on across the groups instead of starting again with each length.
  std::size_t number = 0;
  for (const auto& bucket : database.m_buckets) {
    // An empty bucket gets no heading. If all are empty, `number` stays 0 and the note below
    // stands in for the groups.
    if (bucket.m_entries.empty()) continue;
    const std::string length = Number(bucket.m_wordLength);
    out += "<tbody class=\"group\" data-length=\"";
    out += length;
    out += "\">\n<tr><th><h2>Words of ";
    out += length;
    out += bucket.m_wordLength == 1 ? " letter" : " letters";
    out += "</h2></th></tr>\n";
    for (const CEntryView& entry : bucket.m_entries) {
      const std::string shown = Number(++number);
      out += "<tr class=\"clue\" data-number=\"";
      out += shown;
      out += "\" data-length=\"";
      out += length;
      out += "\"><td><span class=\"number\">";
      out += shown;
      out += ".</span> ";
      // Without a hint the colon goes too, and the clue is just its number and blank.
      if (!entry.m_text.empty()) {
        out += "<span class=\"hint\">";
        WriteEscaped(out, entry.m_text);
        out += "</span>: ";
      }
      out += "<span class=\"blank\">";
      WriteBlank(out, entry.m_word);
      out += "</span></td></tr>\n";
    }
    out += "</tbody>\n";
  }
  if (number == 0)
    out +=
        "<tbody><tr><td><p class=\"none\">This database has no word list.</p></td></tr></tbody>\n";
  out += "</table>\n";
}

// As many answers a row as the longest lets stand side by side.
std::size_t AnswerColumns(const CDatabaseView& database, CPaper paper) {
  std::size_t longest = 0;
  for (const auto& bucket : database.m_buckets) longest = std::max(longest, bucket.m_wordLength);
  const double digits = static_cast<double>(Number(WordCount(database)).size());
  // An answer is taken to be as wide as its number, a full stop, a space and the longest word:
  // with 150 words of up to 8 letters, 3 + 2 + 8 = 13 characters.
  const double em = (digits + 2.0 + static_cast<double>(longest)) * kMonospaceEm;
  const double gap = kColumnGapEm;
  // The page width in ems of the answers' type, to match the other two measures.
  const double width = ContentBox(paper).m_width / (kAnswerPoints * kPoint);
  // n columns have n - 1 gaps, so n * em + (n - 1) * gap must not exceed the width, which gives n
  // = (width + gap) / (em + gap), rounded down. For a width of 40, an em of 8 and a gap of 1 that
  // is 41 / 9, so 4 columns. A word too wide for the page would give 0, and WriteAnswers divides
  // by the result, hence at least 1.
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor((width + gap) / (em + gap))));
}

void WriteAnswers(CTextOutput& out, const CDatabaseView& database, CPaper paper) {
  const std::size_t columns = AnswerColumns(database, paper);
  out += "<table class=\"clues answers\">\n" + Head(database, false, "Answers") + "<tbody>\n";
  std::size_t number = 0;
  for (const auto& bucket : database.m_buckets) {
    for (const CEntryView& entry : bucket.m_entries) {
      // Tested before the number goes up: with 3 columns a row opens ahead of answers 1, 4 and 7,
      // and each row but the first closes the one before it.
      if (number % columns == 0)
        out += std::string(number == 0 ? "" : "</td></tr>\n") +
               "<tr><td class=\"answer-row\" style=\"grid-template-columns: repeat(" +
               Number(columns) + ", minmax(0, 1fr))\">";
      const std::string shown = Number(++number);
      out += "<span class=\"answer\" data-number=\"";
      out += shown;
      out += "\"><span class=\"number\">";
      out += shown;
      out += ".</span> <span class=\"word\">";
      WriteEscaped(out, entry.m_word);
      out += "</span></span>";
    }
  }
  // Closes the last row; with no entries none was opened.
  if (number > 0) out += "</td></tr>\n";
  out += "</tbody>\n</table>\n";
}

// The numbers' column as wide as the longest number with its full stop.
std::string NumberWidth(const CDatabaseView& database) {
  // 120 words have 3 digits and give 5ch: the digits, the full stop and a gap. The clues' hanging
  // indent and the number's minimum width both derive from this variable.
  const std::size_t digits = Number(WordCount(database)).size();
  return ":root { --number: " + Number(digits + 2) + "ch; }\n";
}

std::string Style(const CDatabaseView& database, CPaper paper) {
  // The order matters, because among rules of equal weight the later one wins: the print block has
  // to follow kStyle for its table.answers margin of 0 to replace the 2.5rem used on screen.
  return std::string(BaseStyle()) + std::string(kStyle) + NumberWidth(database) + PageRule(paper) +
         "@media print {\n"
         "body { margin: 0; }\n"
         ".set-title { font: 700 " +
         TypeSize(kTitlePoints, kHeadLeading) +
         " \"DejaVu Sans\", sans-serif; margin: 0; }\n"
         ".name-line { font: " +
         TypeSize(kNameLinePoints, kNameLineLeading) +
         " \"DejaVu Sans\", sans-serif; margin: 0; }\n"
         "table.clues { font-size: " +
         TypeSize(kCluePoints, kHeadLeading) +
         "; }\n"
         "tr.clue, tbody.group > tr:first-child { break-inside: avoid; }\n"
         "tbody.group > tr:first-child { break-after: avoid; }\n"
         "table.answers { margin: 0; break-before: page; font-size: " +
         TypeSize(kAnswerPoints, kHeadLeading) +
         "; }\n"
         "}\n";
}

}  // namespace

void WriteClueSheet(CTextOutput& out, const CDatabaseView& database, const CPageOptions& options,
                    CClueAnswers answers) {
  // Only the name is escaped; the dash after it is already markup and would otherwise show as
  // text.
  out += DocumentHead(Escaped(database.m_header.m_name) + " &ndash; clues");
  out += Style(database, options.m_paper);
  out += kHeadEnd;
  WriteClues(out, database);
  // Without words the answers would be a heading on a page of its own with nothing below it.
  if (answers == CClueAnswers::kAtTheEnd && WordCount(database) > 0)
    WriteAnswers(out, database, options.m_paper);
  out += kDocumentEnd;
}

// Lists the same numbers as the clue sheet of the same database, so the two can be printed apart
// and still match.
void WriteClueAnswers(CTextOutput& out, const CDatabaseView& database,
                      const CPageOptions& options) {
  out += DocumentHead(Escaped(database.m_header.m_name) + " &ndash; answers");
  out += Style(database, options.m_paper);
  out += kHeadEnd;
  WriteAnswers(out, database, options.m_paper);
  out += kDocumentEnd;
}

// Runs WriteClueSheet into a string, so both ways of getting the page share one writer.
std::string FormatClueSheet(const CDatabaseView& database, const CPageOptions& options,
                            CClueAnswers answers) {
  return TextOf([&](CTextOutput& out) { WriteClueSheet(out, database, options, answers); });
}

std::string FormatClueAnswers(const CDatabaseView& database, const CPageOptions& options) {
  return TextOf([&](CTextOutput& out) { WriteClueAnswers(out, database, options); });
}
