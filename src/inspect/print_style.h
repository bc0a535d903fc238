// The style sheets of the printable pages: what the screen shows, and the
// print rules that make each sheet one page of the chosen paper (the
// layout's figures from print_layout.h).
//
// On paper a sheet is a column as tall as the page: its head, the room
// for the grid, and the list of words. The room is a size container, and
// the grid's cell is the largest square that lets the grid fit it across
// and down, worked out by the browser from the room the head and the list
// really leave; the grid is laid out as a CSS grid of exactly that cell,
// which a table's rounding of its rows would not keep to.
#pragma once

#include <string>
#include <string_view>

#include "inspect/paper.h"
#include "inspect/print_layout.h"

// The style every page starts with: colours, type, headings, the sheet's
// head and the name line, on screen.
std::string_view BaseStyle();

// The @page rule for `paper`: its size and margins.
std::string PageRule(CPaper paper);

// The page rule and the print rules every puzzle's sheet shares.
std::string SheetPrintStyle(CPaper paper);

// "15.00pt/1.30": a type size and its leading for a CSS font.
std::string TypeSize(double points, double leading);

// The print rules of the puzzle whose section has the id `sectionId`, a
// grid of `width` x `height` cells (none for 0 x 0) whose cell comes to
// about `cell` millimetres, and its list laid out as `layout` says. A grid
// of small cells is printed without lines between them, which would
// blacken it.
std::string PuzzlePrintStyle(const std::string& sectionId, int width, int height, double cell,
                             const CListLayout& layout);
