// Bytes kept until the end of a conversion, in blocks that never move, so
// that what points into them stays good while more are added.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CByteArena {
 public:
  // A copy of `first` followed by `second`, in one piece.
  const char* Keep(std::string_view first, std::string_view second);
  void Clear();

 private:
  std::vector<std::unique_ptr<char[]>> m_blocks;
  char* m_next = nullptr;
  std::size_t m_left = 0;
};
