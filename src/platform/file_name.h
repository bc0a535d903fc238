// How a title from the source becomes a file name: the title is outside
// input, so it names a file in the working directory and holds nothing the
// file system refuses, or a terminal would take for a command.
#pragma once

#include <string>
#include <string_view>

// The file name, without any directory, for `title`, given in UTF-8 (an
// 8-bit title is converted before it gets here, so that `Café` names the
// same file on every platform): every directory separator ('/' and '\'),
// control byte of C0 or C1 and DEL, and character this platform refuses
// becomes '_'; a name that would begin with '.', hidden or a step up, or
// be empty begins with '_' instead; and on Windows a name the system keeps
// for a device (NUL, CON, COM1, ...) gets '_' in front, so that it names a
// file and not the device.
std::string FileNameFromTitle(std::string_view title);

// The last part of `path`, behind its last directory separator ('/', and on
// Windows also '\' and a drive's ':').
std::string_view LastPathPart(std::string_view path);

// True when `c` cannot stand in a file name on this platform, besides the
// separators and control bytes that FileNameFromTitle replaces anyway.
bool IsForbiddenFileNameCharacter(char c);

// True when `name` (the last part of a path) is one Windows keeps for a
// device in every folder, with any extension and trailing blanks: CON,
// PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$. Always false on
// POSIX, where no such names exist.
bool IsReservedDeviceName(std::string_view name);
