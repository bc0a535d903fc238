// How a title from the source becomes a file name: the title is outside
// input, so it names a file in the working directory and holds nothing the
// file system refuses, or a terminal would take for a command.
#pragma once

#include <string>
#include <string_view>

// How the bytes of a title are to be read: a UTF-8 source gives its title
// in UTF-8, an 8-bit source in its own bytes.
enum class CTitleEncoding { kUtf8, kEightBit };

// The file name, without any directory, for `title`: every directory
// separator ('/' and '\'), control byte (0x01-0x1F, 0x7F) and character
// this platform refuses becomes '_', and the rest is put into the text the
// platform's paths are kept in (PathTextOfTitle).
std::string FileNameFromTitle(std::string_view title, CTitleEncoding encoding);

// The last part of `path`, behind its last directory separator ('/', and on
// Windows also '\' and a drive's ':').
std::string_view LastPathPart(std::string_view path);

// True when `c` cannot stand in a file name on this platform, besides the
// separators and control bytes that FileNameFromTitle replaces anyway.
bool IsForbiddenFileNameCharacter(char c);

// `title` in the text of this platform's paths. POSIX paths are bytes, so
// both kinds of title stay as they are; the Windows build keeps its paths
// in UTF-8 and reads an 8-bit title as Windows-1252.
std::string PathTextOfTitle(std::string title, CTitleEncoding encoding);
