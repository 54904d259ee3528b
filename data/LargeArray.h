// Arrays of millions of values that are written soon after they are made (sorted copies of the
// store, radix scratch space). Their memory is asked of the kernel in huge pages where it gives
// them on request (Linux transparent huge pages, madvise mode): one page fault per 2 MB instead
// of per 4 KB, and a radix scatter writing to many places at once misses the address
// translation cache far less. Elsewhere they are ordinary arrays.
#pragma once

#include <cstddef>
#include <memory>

// Asks for huge pages over the whole 2 MB pages within [start, start + bytes); small ranges are
// left alone.
void AdviseHugePages(void* start, std::size_t bytes);

template <class T>
std::unique_ptr<T[]> NewLargeArray(std::size_t n) {
    auto array = std::make_unique_for_overwrite<T[]>(n);
    AdviseHugePages(array.get(), n * sizeof(T));
    return array;
}
