// The Windows build keeps every path and message in UTF-8, as the POSIX
// build does, and meets the system's UTF-16 only at the calls into it.
// These conversions are plain code, so they are tested on every platform.
#pragma once

#include <string>
#include <string_view>

// `text` in UTF-16. Every byte that is not part of a whole UTF-8 character
// becomes U+FFFD. A surrogate encoded
// on its own (as Utf8FromUtf16 writes a lone one) comes back as itself, so
// every name the system hands out can be handed back.
std::u16string Utf16FromUtf8(std::string_view text);

// True when every byte of `text` is part of a whole UTF-8 character, as
// Utf16FromUtf8 reads them (a lone surrogate's three bytes included).
bool IsUtf8(std::string_view text);

// `text` in UTF-8. A lone surrogate, which a Windows file name may hold, is
// written as the three bytes that would encode its number.
std::string Utf8FromUtf16(std::u16string_view text);

// `text`, read as Windows-1252, in UTF-8. The five bytes that code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as Windows reads them.
std::string Utf8FromWindows1252(std::string_view text);

// The arguments of a command line as GetCommandLineW gives it, program
// name and all: the program name ends at its closing quote when it starts
// with one, else at the first blank (a byte from 1 to 32), and the blanks
// after it go too.
// What remains is the line WinMain would be given.
std::string_view ArgumentsBehindProgramName(std::string_view commandLine);
