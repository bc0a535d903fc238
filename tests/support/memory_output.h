// A database output that keeps what a run writes in memory, by file name,
// for the tests that need only its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "pdb/palm_database.h"

class CMemoryOutput final : public CDatabaseOutput {
 public:
  void Replace(const std::string& fileName,
               std::span<const std::span<const std::uint8_t>> pieces) override {
    std::string& file = m_files[fileName];
    file.clear();
    for (const auto piece : pieces) file.append(piece.begin(), piece.end());
  }
  // The file of that name, or "<missing>" when none was written.
  std::string Read(const std::string& fileName) const {
    const auto found = m_files.find(fileName);
    return found == m_files.end() ? "<missing>" : found->second;
  }
  std::map<std::string, std::string> m_files;
};
