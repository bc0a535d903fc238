// A database output that keeps what a run writes in memory, by file name,
// for the tests that need only its bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "pdb/palm_database.h"

class CMemoryOutput final : public CDatabaseOutput {
 public:
  void Replace(const std::string& fileName, const std::function<void(CByteSink&)>& write) override {
    CStringSink sink;
    write(sink);
    m_files[fileName] = std::move(sink.m_bytes);
  }
  // The file of that name, or "<missing>" when none was written.
  std::string Read(const std::string& fileName) const {
    const auto found = m_files.find(fileName);
    return found == m_files.end() ? "<missing>" : found->second;
  }
  std::map<std::string, std::string> m_files;

 private:
  struct CStringSink final : CByteSink {
    void Put(std::span<const std::uint8_t> bytes) override {
      m_bytes.append(bytes.begin(), bytes.end());
    }
    std::string m_bytes;
  };
};
