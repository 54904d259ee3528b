// Sort keys requested while the tests are built, and the sorted view built once per key.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "algcore/MCStatus.h"
#include "data/NPARSortedIterator.h"

class NParMemoIterator;

class SortCache {
public:
    SortCache(NParMemoIterator* memo, int32_t fieldCount);

    // False when the field is outside 0..fieldCount-1; a key already present is kept once.
    bool AddKey(int32_t field);
    // Sorts the store once per key, in order of first request. Error 220012 when memory fails.
    MCStatus Build();
    // The sorted view of the field, null when not built.
    NPARSortedIterator* Lookup(int32_t field) const;

    int32_t GetFieldCount() const { return fieldCount; }
    const std::vector<int32_t>& GetKeys() const { return keys; }

private:
    std::unique_ptr<NPARSortedIterator> BuildOne(int32_t field) const;

    NParMemoIterator* memo;
    int32_t fieldCount;
    std::vector<std::unique_ptr<NPARSortedIterator>> sorted;
    std::vector<int32_t> keys;
};
