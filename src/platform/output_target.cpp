#include "platform/output_target.h"

bool WritesOnto(const COutputTarget& target, const std::string& inputPath) {
  if (!target.m_place.m_name.empty()) return false;
  const auto input = IdentifyFile(inputPath);
  return input && *input == target.m_place.m_file;
}

std::optional<std::string> RefusalToReplace(const COutputTarget& target, std::size_t count,
                                            const CWrittenByUs& writtenByUs,
                                            std::string_view notOurs) {
  if (target.m_kind != COutputKind::kFile || target.m_size == 0) return std::nullopt;
  const auto start = ReadStartOf(target, count);
  if (!start) return start.Fault();
  if (writtenByUs(*start)) return std::nullopt;
  return "\"" + target.m_given + "\" exists and " + std::string(notOurs) +
         "; give --force to replace it.";
}
