// Whether a plexary source can be written that converts back to a decoded
// database byte for byte. The decoder accepts more than the converter
// writes, and a source line cannot carry every byte: this finds the first
// thing in the file (by offset) that stands in the way, so that nothing is
// written for it.
#pragma once

#include "inspect/database_decoder.h"
#include "inspect/database_view.h"

// True when a source converted without options gives `database` again.
// Otherwise false, with `refusal` saying what stands where in the file:
//   - a header field or record attribute other than the converter's fixed
//     values (attributes 0x8000, version 1, the three dates 0xB08823AD,
//     modification number 1, unique ID seed 0, record attributes 0);
//   - a byte no source line carries: a line feed, or 0x1A, which ends a
//     source; a double quote inside the name or the info text;
//   - a grid row or puzzle word whose line a source would lose or change:
//     no visible character, ';' first, a control byte last, or a marker
//     ("#puzzle_words" as a row, "#puzzle_end" as either);
//   - a puzzle word stored anywhere but where the grid spells it first in
//     the converter's search order;
//   - a bucket word that begins with ';', begins or ends with a blank, or
//     holds a TAB; a text that ends in a control byte; a word line longer
//     than 511 characters.
bool CheckSourceCanBeWritten(const CDatabaseView& database, CDecodeError& refusal);
