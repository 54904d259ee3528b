// Sort keys requested while the tests are built, and the sorted view of each key, built once
// when it is first read: a key that only a statistic or test registered but nothing reads in
// order is never sorted.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "algcore/MCStatus.h"
#include "data/NPARSortedIterator.h"

class InitialDataReader;
class NParMemoIterator;

class SortCache {
public:
    SortCache(NParMemoIterator* memo, int32_t fieldCount);

    // False when the field is outside 0..fieldCount-1; a key already present is kept once.
    bool AddKey(int32_t field);
    // Sorts every registered key not sorted yet, in order of first request. Error 220012 when
    // memory fails.
    MCStatus Build();
    // The sorted view of a registered field, sorted now if it was not yet; null for a field not
    // registered, or when sorting it failed (Failed() then tells).
    NPARSortedIterator* Lookup(int32_t field);
    bool Failed() const { return failed; }

    int32_t GetFieldCount() const { return fieldCount; }
    const std::vector<int32_t>& GetKeys() const { return keys; }

private:
    bool IsKey(int32_t field) const;
    std::unique_ptr<NPARSortedIterator> Sort(const InitialDataReader* store, int32_t field);

    NParMemoIterator* memo;
    int32_t fieldCount;
    std::vector<std::unique_ptr<NPARSortedIterator>> sorted;
    std::vector<int32_t> keys;
    bool failed = false;
    bool rowsCopied = false;  // a key's rows were copied in key order
};
