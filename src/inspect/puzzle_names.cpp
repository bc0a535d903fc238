#include "inspect/puzzle_names.h"

#include "source/palm_latin.h"
#include "source/source_lines.h"
#include "source/text_rules.h"

namespace {

// As much of a name as the converter keeps.
constexpr std::size_t kNameCapacity = 80;

std::string_view Directive(std::string_view line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  return line.substr(start, line.find(' ', start) - start);
}

std::string QuotedName(std::string_view afterDirective) {
  std::string name;
  ParseQuotedArgument(afterDirective, name, kNameCapacity);
  return name;
}

}  // namespace

std::vector<std::string> ReadPuzzleNames(CByteStream& source) {
  CSourceLines lines(source);
  std::vector<std::string> names;
  bool inSection = false;
  while (lines.Next() == CLineStatus::kLine) {
    const std::string_view line = lines.Line();
    if (inSection) {
      inSection = line != "#puzzle_end";
    } else if (Directive(line) == "#words") {
      break;
    } else if (Directive(line) == "#puzzle") {
      const std::size_t behind = line.find("#puzzle") + 7;
      names.push_back(PalmLatinToUtf8(QuotedName(line.substr(std::min(behind + 1, line.size())))));
      inSection = true;
    }
  }
  return names;
}
