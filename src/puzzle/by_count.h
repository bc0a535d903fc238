// A table of a function template's instances by a count known when
// compiling, so that a grid's function for its number of rows or columns
// is chosen once, rather than switched on in its loop.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

// The functions instance<1>() to instance<kCount>() give, by count less one.
template <std::size_t kCount, typename CInstance>
constexpr auto ByCount(CInstance instance) {
  return [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    return std::array{instance.template operator()<kIndex + 1>()...};
  }
  (std::make_index_sequence<kCount>{});
}
