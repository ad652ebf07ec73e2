#pragma once
// A stable sort for the short lists a frame orders (cameras, canvases): insertion, in place, so it
// takes nothing from the heap (std::stable_sort asks for a buffer every call).
#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
    for (It i = first; i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(value);
    }
}

}  // namespace engine
