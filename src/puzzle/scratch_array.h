// Storage for arrays that are filled completely after every resize, such
// as the tables of the word search: a std::vector would write zeros over
// megabytes only to have them overwritten.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/fresh_memory.h"

template <typename T>
class CScratchArray {
 public:
  // Makes the array `size` long, its items unspecified. Keeps the storage
  // when it is large enough.
  void Resize(std::size_t size) {
    if (size > m_capacity) {
      m_items = std::make_unique_for_overwrite<T[]>(size);
      PrefaultForWriting(m_items.get(), size * sizeof(T));
      m_capacity = size;
    }
    m_size = size;
  }

  // Gives the storage back.
  void Release() { *this = CScratchArray(); }

  T* data() { return m_items.get(); }
  const T* data() const { return m_items.get(); }
  std::size_t size() const { return m_size; }
  std::size_t capacity() const { return m_capacity; }
  T& operator[](std::size_t i) { return m_items[i]; }
  const T& operator[](std::size_t i) const { return m_items[i]; }

 private:
  std::unique_ptr<T[]> m_items;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};
