/*
 * Writes a puzzle's sheets as HTML and measures its texts so that the layout can be worked out
 * beforehand. Request turns the puzzle and the paper into the question for LayOutList, whose
 * answer serves the cell estimate, the print rules and the markup alike. The texts of a sheet are
 * already markup: SheetHead inserts them unchanged, and ShownLength counts only what a reader sees
 * of them.
 */
#include "inspect/sheet_markup.h"

#include <algorithm>

#include "inspect/html_text.h"
#include "inspect/print_style.h"

namespace {

std::string Number(std::size_t value) { return std::to_string(value); }

// Has to follow what SheetHead writes, or the estimated height is off.
CSheetHead Measure(const CSheetText& text, bool continued) {
  CSheetHead head;
  head.m_title = ShownLength(text.m_title);
  head.m_nameLine = text.m_nameLine;
  // 12 is the length of " (continued)", its leading space included.
  head.m_heading = ShownLength(text.m_name) + ShownLength(text.m_facts) + (continued ? 12 : 2);
  head.m_info = continued ? 0 : ShownLength(text.m_info);
  return head;
}

void WriteSheet(CTextOutput& out, const CPuzzleSheets& puzzle, const CSheetContent& content,
                std::size_t sheet, std::size_t first, std::size_t items,
                const CListLayout& layout) {
  out += sheet == 0 ? "<div class=\"sheet\">\n" : "<div class=\"sheet more\">\n";
  out += SheetHead(puzzle.m_text, sheet > 0);
  if (sheet == 0) {
    out += "<div class=\"room\">\n";
    content.WriteBoard(out);
    out += "</div>\n";
  }
  // The first sheet may have no items when its room holds no row; the list then starts on the next
  // one. The test also keeps the division below from a zero divisor.
  if (items > 0) {
    // The columns the items fill, down each in turn, spread over the width.
    const std::size_t rows = layout.RowsFor(items);
    out += "<ol class=\"words\" start=\"";
    out.Number(first + 1) += "\" style=\"--rows: ";
    out.Number(rows) += "; --columns: ";
    // The count is worked out again from the rows, as it can be below the layout's: 5 items in 4
    // columns make 2 rows, and those fill only 3 columns.
    out.Number((items + rows - 1) / rows) += "\">\n";
    content.WriteItems(out, first, items);
    out += "</ol>\n";
  }
  out += "</div>\n";
}

CListRequest Request(const CPuzzleSheets& puzzle, CPaper paper) {
  CListRequest request;
  request.m_box = ContentBox(paper);
  request.m_headHeight = HeadHeight(request.m_box.m_width, Measure(puzzle.m_text, false));
  request.m_moreHeadHeight = HeadHeight(request.m_box.m_width, Measure(puzzle.m_text, true));
  request.m_gridWidth = puzzle.m_width;
  request.m_gridHeight = puzzle.m_height;
  request.m_items = puzzle.m_items;
  request.m_widestEm = puzzle.m_widestEm;
  return request;
}

}  // namespace

// The text ends inside an open style element, so the caller goes on with the CSS and closes both
// it and the head. The title must be markup already.
std::string DocumentHead(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n" +
         std::string(kGeneratorMark) + "\n<title>" + title + "</title>\n<style>";
}

std::string_view NameLine() {
  return "<p class=\"name-line\">Name:<span class=\"line\"></span>Date:<span class=\"line "
         "short\"></span></p>\n";
}

std::string SheetHead(const CSheetText& text, bool continued) {
  std::string out = "<header class=\"sheet-head\">\n";
  out += text.m_titlePrintOnly ? "<p class=\"set-title print-only\">" : "<p class=\"set-title\">";
  out += text.m_title + "</p>\n";
  if (text.m_nameLine) out += NameLine();
  if (continued) {
    out += "<p class=\"continued\">" + text.m_name + " (continued)<small>" + text.m_facts +
           "</small></p>\n";
  } else {
    out += "<h2>" + text.m_name + "<small>" + text.m_facts + "</small></h2>\n";
    if (!text.m_info.empty()) out += "<p class=\"info\">" + text.m_info + "</p>\n";
  }
  return out + "</header>\n";
}

// A tag counts nothing, an entity one, and a UTF-8 character one by its first byte: "12 &times;
// 12" has 7.
std::size_t ShownLength(std::string_view markup) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < markup.size(); ++i) {
    const char c = markup[i];
    if (c == '<') {
      // The index stops on the closing sign and the loop steps past it. Without the bound, an
      // unclosed tag would leave npos, which the step would wrap to 0, and the count would start
      // over without end.
      i = std::min(markup.find('>', i), markup.size());
    } else if (c == '&') {
      i = std::min(markup.find(';', i), markup.size());
      ++count;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

double EstimateSheetCell(const CPuzzleSheets& puzzle, CPaper paper) {
  const CListRequest request = Request(puzzle, paper);
  return EstimateCell(request, LayOutList(request));
}

std::string PuzzlePrintRules(const CPuzzleSheets& puzzle, CPaper paper) {
  const CListRequest request = Request(puzzle, paper);
  const CListLayout layout = LayOutList(request);
  return PuzzlePrintStyle(puzzle.m_sectionId, puzzle.m_width, puzzle.m_height,
                          EstimateCell(request, layout), layout);
}

void WritePuzzleSheets(CTextOutput& out, const CPuzzleSheets& puzzle, const CSheetContent& content,
                       CPaper paper) {
  // Worked out anew, so the puzzle and the paper must be those given to PuzzlePrintRules;
  // otherwise the rows and columns written here do not suit the type size set there.
  const CListLayout layout = LayOutList(Request(puzzle, paper));
  out += "<section class=\"puzzle\" id=\"";
  out += puzzle.m_sectionId;
  out += "\">\n";
  std::size_t first = 0;
  // Every layout has at least one entry, so the board is written even for an empty list.
  for (std::size_t sheet = 0; sheet < layout.m_sheetItems.size(); ++sheet) {
    WriteSheet(out, puzzle, content, sheet, first, layout.m_sheetItems[sheet], layout);
    first += layout.m_sheetItems[sheet];
  }
  out += "</section>\n";
}

std::string PuzzleName(const CPageOptions& options, std::size_t index) {
  // A missing or empty name falls back to the number, counted from 1: index 2 gives "Puzzle 3".
  if (index < options.m_names.size() && !options.m_names[index].empty())
    return Markup(options.m_names[index]);
  return "Puzzle " + Number(index + 1);
}

// The result is markup, such as "12 &times; 10, 1 word".
std::string PuzzleFacts(int width, int height, std::size_t words) {
  return Number(static_cast<std::size_t>(width)) + " &times; " +
         Number(static_cast<std::size_t>(height)) + ", " + Number(words) +
         (words == 1 ? " word" : " words");
}
