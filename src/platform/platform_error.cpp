/*
 * Builds the message in one expression; the path goes in unescaped.
 */
#include "platform/platform_error.h"

std::string DescribeFileFailure(const std::string& what, const std::string& path,
                                const std::string& reason) {
  return what + " \"" + path + "\": " + reason;
}
