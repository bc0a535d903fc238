// A decoded database as JSON, for the page that lets an author play its
// puzzles: texts in Unicode, each byte of the file one character (Palm
// Latin has no character outside the Basic Multilingual Plane, so a grid
// of W x H cells is a string of W x H UTF-16 units).
//
//   {"name": "...", "info": "...",
//    "puzzles": [{"name": "...", "width": W, "height": H, "grid": "...",
//                 "words": [{"word": "CAT", "column": 0, "row": 0,
//                            "length": 3, "direction": 2}, ...]}, ...],
//    "buckets": [{"length": 3, "words": [{"word": "DOG", "text": "..."}]}]}
//
// Directions are the file's codes, 0 N to 7 NW clockwise; columns and rows
// count from 0.
#pragma once

#include <string>
#include <vector>

#include "inspect/database_view.h"

// Puzzle i is named names[i] (UTF-8) where there is one, else "Puzzle
// i + 1", as on the printed pages.
std::string DatabaseJson(const CDatabaseView& database, const std::vector<std::string>& names);
