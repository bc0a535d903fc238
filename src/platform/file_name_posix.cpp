#include "platform/file_name.h"

// Any byte but the separator (and NUL, which a C string cannot hold
// anyway) may stand in a POSIX file name.
bool IsForbiddenFileNameCharacter(char) { return false; }
