/*
 * Walks a source line by line, keeping one piece of state, whether a puzzle section is open, and
 * collects a name from each line that opens one. Significant cuts or empties the line first, then
 * Directive finds its keyword and QuotedName its text.
 */
#include "inspect/puzzle_names.h"

#include "source/palm_latin.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// NUL is left out, so it ends the skipping of leading blanks in Significant.
bool IsBlank(char c) {
  const auto octet = static_cast<unsigned char>(c);
  return octet >= 0x01 && octet <= 0x20;
}

// The line without its trailing control bytes; empty for a blank or
// comment line.
std::string_view Significant(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 0x20) line.remove_suffix(1);
  std::size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  if (first == line.size() || line[first] == ';') return {};
  return line;
}

std::string_view Directive(std::string_view line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  // Without a following space the count runs past the end, and substr cuts it to the rest of the
  // line.
  return line.substr(start, line.find(' ', start) - start);
}

std::string QuotedName(std::string_view line) {
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return "";
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return "";
  return std::string(line.substr(open + 1, close - open - 1));
}

}  // namespace

std::vector<std::string> ReadPuzzleNames(std::string_view bytes) {
  std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  const bool marked = text.starts_with(kByteOrderMark);
  if (marked) text.remove_prefix(kByteOrderMark.size());
  // Decided once on the whole text, so that all names are converted alike.
  const bool utf8 = marked || IsMultiByteUtf8(text);
  std::vector<std::string> names;
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    const std::string_view line = Significant(text.substr(0, feed));
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    if (line.empty()) continue;
    if (inSection) {
      // Only an exact match closes the section; a leading space keeps it open.
      inSection = line != "#puzzle_end";
    } else if (Directive(line) == "#words") {
      break;
    } else if (Directive(line) == "#puzzle") {
      const std::string name = QuotedName(line.substr(line.find("#puzzle") + 7));
      names.push_back(utf8 ? name : PalmLatinToUtf8(name));
      inSection = true;
    }
  }
  return names;
}
