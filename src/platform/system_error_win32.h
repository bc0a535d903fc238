// The text Windows gives for a system error code, for the reason part of a
// CPlatformError message ("Couldn't ... \"file\": <reason>").
#pragma once

#include <string>

// The system's message for `code` (a GetLastError() value) without its
// trailing line break, or "error <code>" when the system has none.
std::string DescribeSystemError(unsigned long code);
