#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/fresh_memory.h"

// Windows commits a large block's pages when it is allocated and maps them
// as they are first touched, with no call to ask for them at once.
void PrefaultForWriting(void* /*data*/, std::size_t /*size*/) {}

// Large pages need a privilege on Windows that a user rarely has: the
// block is an ordinary one.
CLargeBlock::CLargeBlock() {
  m_taken = std::malloc(kSize + kReadablePast);
  if (m_taken == nullptr) throw std::bad_alloc();
  m_takenSize = kSize + kReadablePast;
  m_data = static_cast<char*>(m_taken);
  std::memset(m_data + kSize, 0, kReadablePast);
}

void CLargeBlock::Free() noexcept {
  std::free(m_taken);
  m_taken = nullptr;
  m_data = nullptr;
}
