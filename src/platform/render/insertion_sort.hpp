#pragma once

#include <iterator>
#include <utility>

namespace engine {

// A stable sort that works in place: the draw lists it orders every frame are short, and
// std::stable_sort takes a temporary buffer from the heap each time. For the same ordering
// it gives the same result as any stable sort.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace engine
