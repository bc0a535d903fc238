// Force-included into every file of the browser build: the C++ library of
// the WebAssembly toolchain (libc++ 13) lacks std::make_unique_for_overwrite,
// which the code uses where a buffer is filled before it is read. Where the
// library has it, this header adds nothing.
#pragma once

#include <memory>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
#include <cstddef>
#include <type_traits>

namespace std {

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }

template <class T>
requires(is_unbounded_array_v<T>) unique_ptr<T> make_unique_for_overwrite(size_t size) {
  return unique_ptr<T>(new remove_extent_t<T>[size]);
}

}  // namespace std
#endif
