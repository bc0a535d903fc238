// The markup the printable pages share: the document's start with the
// mark of the program that wrote it, the head of a sheet, and a puzzle's
// sheets with its grid and its list split as the print layout says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/page_options.h"
#include "inspect/print_layout.h"
#include "inspect/text_output.h"

// Every page plexary-inspect writes carries this in its head, within its
// first kilobyte, so that a later run knows the file as its own.
inline constexpr std::string_view kGeneratorMark =
    "<meta name=\"generator\" content=\"plexary-inspect\">";

// True when `start`, the first bytes of a file, show a page of ours: a
// later run replaces it without asking, any other file only with --force.
inline bool IsPageOfOurs(std::string_view start) {
  return start.find(kGeneratorMark) != std::string_view::npos;
}

// "<!DOCTYPE html>" up to the opening of the style element: the character
// set and the generator first, then the title (markup-safe). The style
// follows, then kHeadEnd.
std::string DocumentHead(const std::string& title);

inline constexpr std::string_view kHeadEnd = "</style>\n</head>\n<body>\n";
inline constexpr std::string_view kDocumentEnd = "</body>\n</html>\n";

// The line a student writes the name and the date on.
std::string_view NameLine();

// The head of a sheet; the texts are markup-safe.
struct CSheetText {
  std::string m_title;  // the set's
  bool m_titlePrintOnly = false;
  bool m_nameLine = false;
  std::string m_name;   // the puzzle's
  std::string m_facts;  // its size and word count
  std::string m_info;   // empty for none
};

// The head as it stands on the puzzle's sheet, or, `continued`, on a sheet
// that carries on its list (the name marked so, no instruction, no h2).
std::string SheetHead(const CSheetText& text, bool continued);

// The characters a reader sees of `markup`: an entity counts one, a tag
// none.
std::size_t ShownLength(std::string_view markup);

// What lays out one puzzle's part of a page: the section, the head of its
// sheets, its grid's size and its list's items.
struct CPuzzleSheets {
  std::string m_sectionId;
  CSheetText m_text;
  int m_width = 0;  // of the grid, in cells
  int m_height = 0;
  std::size_t m_items = 0;  // in the list
  double m_widestEm = 0;    // the widest item, in ems of its type
};

// What fills a puzzle's sheets, written as it is made.
class CSheetContent {
 public:
  virtual ~CSheetContent() = default;
  // The grid's markup.
  virtual void WriteBoard(CTextOutput& out) const = 0;
  // The items from `first` on, `count` of them, in list order: "<li
  // ...>...</li>\n" each.
  virtual void WriteItems(CTextOutput& out, std::size_t first, std::size_t count) const = 0;
};

// About how many millimetres a cell of the puzzle's grid comes to on
// `paper`; 0 for a puzzle without cells.
double EstimateSheetCell(const CPuzzleSheets& puzzle, CPaper paper);

// The print rules of the puzzle's section: the list laid out for `paper`,
// and the sheets that carry on a list too long for one. They stand in the
// page's head, before any section is written.
std::string PuzzlePrintRules(const CPuzzleSheets& puzzle, CPaper paper);

// Writes the section with its sheets, laid out as PuzzlePrintRules says.
void WritePuzzleSheets(CTextOutput& out, const CPuzzleSheets& puzzle, const CSheetContent& content,
                       CPaper paper);

// The markup-safe heading of puzzle `index`: its name from the options,
// or "Puzzle N" (from 1) for a puzzle without one.
std::string PuzzleName(const CPageOptions& options, std::size_t index);

// "10 &times; 12, 3 words".
std::string PuzzleFacts(int width, int height, std::size_t words);
