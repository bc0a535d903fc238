// Texts from outside the program (paths, options, the words of a file) as
// the programs show them on a terminal: a byte a terminal would take for a
// command (a control character of C0 or C1, DEL) is written out instead,
// so that a file name cannot move the cursor, retitle the window or hide
// what follows it, and a line feed in a path cannot split a message.
#pragma once

#include <string>
#include <string_view>

// `text` with each control byte (0x01-0x1F) and DEL written as "\x1B" and
// so on; a C1 control written as "\u009B" where it is a UTF-8 character,
// and a byte 0x80-0x9F that is part of none as "\x9B". Every other byte,
// UTF-8 or not, stays as it is.
std::string ShowOutsideText(std::string_view text);
// The same, appended to `shown`.
void AppendShownText(std::string& shown, std::string_view text);

// A message as one terminal line: a line break of the message, with the
// blanks that indent what follows it, becomes one space (a message box
// shows the break), and everything else is shown as ShowOutsideText does.
std::string OneTerminalLine(std::string_view message);
// The same, appended to `line`.
void AppendOneTerminalLine(std::string& line, std::string_view message);
