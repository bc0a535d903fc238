// What the processor can do beyond the instructions the program is built
// for, asked as the program runs.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define PLEXARY_X86_GNU 1
// The C library has asked the processor what it can do before main, as
// every program's start does. The compiler's own way asks again, in a
// constructor of every run, and on a virtual machine each question is a
// trip to the host. The C library's header uses C's _Bool, which clang
// refuses in C++: there the compiler's way stays.
#if defined(__GLIBC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define PLEXARY_ASK_THE_C_LIBRARY 1
#endif
#endif

// Whether the processor runs AVX2 instructions, and the system keeps
// their registers.
inline bool ProcessorHasAvx2() {
#if PLEXARY_ASK_THE_C_LIBRARY
  return CPU_FEATURE_ACTIVE(AVX2);
#elif PLEXARY_X86_GNU
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The vectors a scan of bytes may work with: none (plain C++, eight bytes
// a step at most), SSE2's 16 bytes (every x86-64 processor has them, and
// the WebAssembly build maps them to its own) or AVX2's 32.
enum class CVectors { kNone, kSse2, kAvx2 };

// Whether this build and this processor can run scans with `vectors`.
inline bool ProcessorHas(CVectors vectors) {
  // The branches differ by build, not within one.
  // NOLINTBEGIN(bugprone-branch-clone)
  switch (vectors) {
    case CVectors::kNone:
      return true;
    case CVectors::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case CVectors::kAvx2:
      return ProcessorHasAvx2();
  }
  // NOLINTEND(bugprone-branch-clone)
  return false;
}

// The widest vectors this build and this processor have.
inline CVectors WidestVectors() {
  if (ProcessorHasAvx2()) return CVectors::kAvx2;
  return ProcessorHas(CVectors::kSse2) ? CVectors::kSse2 : CVectors::kNone;
}
