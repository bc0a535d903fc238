#include "platform/fresh_memory.h"

// Windows commits a large block's pages when it is allocated and maps them
// as they are first touched, with no call to ask for them at once.
void PrefaultForWriting(void* /*data*/, std::size_t /*size*/) {}
