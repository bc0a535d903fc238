// What the platform's file system refuses in a file name, for titles that
// come from outside and become a file name in the working directory.
#pragma once

// True when `c` cannot stand in a file name on this platform. The
// directory separators '/' and '\' are not asked about: a title from the
// source loses them on every platform.
bool IsForbiddenFileNameCharacter(char c);
