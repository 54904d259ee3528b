// Sorting 64-bit order-preserving keys (data/OrderedKey.h) most significant digit first
// (McIlroy, Bostic and McIlroy, "Engineering radix sort", Computing Systems 6(1), 1993): one
// scatter of all keys by a leading digit, then each bucket on its own while it is cache-resident.
// A bucket's digit starts at the highest bit where its keys differ, so bits that all its keys
// share cost no pass and a bucket of equal keys costs none; a bucket of a few keys finishes by
// insertion. Equal keys cannot be told apart, so the sort need not be stable.
//
// The keys live in the storage of double arrays (written and read as bit patterns), so that the
// last step decodes them in place and the array is handed on as the sorted values: one array of
// n and scratch space for one bucket, and one scatter through main memory for typical data.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "data/OrderedKey.h"

namespace key_sort {

// Key bits kept in a double's storage.
inline uint64_t LoadKey(const double* slot) {
    uint64_t key;
    std::memcpy(&key, slot, sizeof key);
    return key;
}
inline void StoreKey(double* slot, uint64_t key) { std::memcpy(slot, &key, sizeof key); }

// The digit of a bucket whose keys lie in [lo, hi]: at most `bits` bits, the highest of them the
// highest bit where lo and hi differ.
struct Digit {
    int shift = 0;
    uint64_t mask = 0;

    static Digit Leading(uint64_t lo, uint64_t hi, int bits);
    std::size_t Buckets() const { return static_cast<std::size_t>(mask) + 1; }
    std::size_t Of(uint64_t key) const { return static_cast<std::size_t>((key >> shift) & mask); }
};

class KeySorter {
public:
    static constexpr int kMaxDigitBits = 12;

    KeySorter();
    // Sorts each bucket of keys in `data` that `ends` delimits (the end of each, ascending) and
    // writes their values in place of the keys. The scratch space is one bucket's size.
    void SortBuckets(double* data, const std::vector<std::size_t>& ends);

private:
    // Sorts the m keys at `from`; `to` has room for m. Values go to `to` when `toIsOut`, else
    // in place of the keys.
    void Sort(double* from, double* to, std::size_t m, bool toIsOut, std::size_t depth);
    void Finish(double* from, double* out, std::size_t m);

    std::vector<std::vector<std::size_t>> counts;  // one histogram per depth, kept for reuse
};

// Sorts the n keys that `forEachKey(visit)` passes to `visit` (the same keys in the same order
// on every call; lo and hi their least and greatest) and returns their values ascending. The
// first scatter writes into the array that is returned, so apart from it only the largest
// bucket's size is allocated, and that scratch space stays in cache from bucket to bucket.
template <class ForEachKey>
std::unique_ptr<double[]> SortedValues(std::size_t n, uint64_t lo, uint64_t hi, ForEachKey forEachKey) {
    auto values = std::make_unique_for_overwrite<double[]>(n);
    if (n == 0) return values;
    if (lo == hi) {
        std::fill(values.get(), values.get() + n, ordered_key::FromKey(lo));
        return values;
    }
    const Digit digit = Digit::Leading(lo, hi, KeySorter::kMaxDigitBits);
    std::vector<std::size_t> next(digit.Buckets(), 0);
    forEachKey([&next, digit](uint64_t key) { ++next[digit.Of(key)]; });
    std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
    forEachKey([&next, digit, &values](uint64_t key) { StoreKey(values.get() + next[digit.Of(key)]++, key); });
    KeySorter().SortBuckets(values.get(), next);
    return values;
}

}  // namespace key_sort
