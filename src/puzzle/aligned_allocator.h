// An allocator for a std::vector that vector instructions read with aligned
// loads. The plain allocator aligns only for the widest scalar type, which
// is 8 bytes on some targets (WebAssembly among them), short of the 16 an
// SSE2 vector needs.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

template <typename T, std::size_t kAlignment>
struct CAlignedAllocator {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = CAlignedAllocator<U, kAlignment>;
  };

  CAlignedAllocator() = default;
  template <typename U>
  explicit CAlignedAllocator(const CAlignedAllocator<U, kAlignment>& /*other*/) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{kAlignment}));
  }
  void deallocate(T* items, std::size_t /*count*/) noexcept {
    ::operator delete (items, std::align_val_t{kAlignment});
  }
  bool operator==(const CAlignedAllocator&) const = default;
};
