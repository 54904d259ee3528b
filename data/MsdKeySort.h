// Sorting 64-bit order-preserving keys (data/OrderedKey.h) most significant digit first
// (McIlroy, Bostic and McIlroy, "Engineering radix sort", Computing Systems 6(1), 1993): one
// scatter of all keys by a leading digit, then each bucket on its own while it is cache-resident.
// A bucket's digit starts at the highest bit where its keys differ, so bits that all its keys
// share cost no pass and a bucket of equal keys costs none; a bucket of a few keys finishes by
// insertion. Every scatter reads in order and the insertion moves only past larger keys, so the
// sort is stable.
//
// The first scatter writes into the arrays that are handed on; apart from them only scratch
// space of the largest bucket's size is needed, and it stays in cache from bucket to bucket.
// Keys alone (KeyView) live in the storage of double arrays, written and read as bit patterns,
// and are decoded in place at the end; keys with store positions (PairView) give the positions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "data/OrderedKey.h"

namespace key_sort {

inline constexpr int kMaxDigitBits = 11;

// The digit of a bucket whose keys lie in [lo, hi]: at most `bits` bits, the highest of them the
// highest bit where lo and hi differ.
struct Digit {
    int shift = 0;
    uint64_t mask = 0;

    static Digit Leading(uint64_t lo, uint64_t hi, int bits);
    // The digit for a bucket of m keys: about one bucket for every few keys.
    static Digit ForBucket(uint64_t lo, uint64_t hi, std::size_t m);
    std::size_t Buckets() const { return static_cast<std::size_t>(mask) + 1; }
    std::size_t Of(uint64_t key) const { return static_cast<std::size_t>((key >> shift) & mask); }
};

// The size of the largest bucket that `ends` delimits (the end of each, ascending).
std::size_t LargestBucket(const std::vector<std::size_t>& ends);

// Keys alone, in the storage of doubles; what comes out is their values.
struct KeyView {
    using Item = uint64_t;

    double* keys;

    static uint64_t KeyOf(Item item) { return item; }
    uint64_t Key(std::size_t i) const { return Get(i); }
    Item Get(std::size_t i) const {
        uint64_t key;
        std::memcpy(&key, keys + i, sizeof key);
        return key;
    }
    void Set(std::size_t i, Item key) const { std::memcpy(keys + i, &key, sizeof key); }
    KeyView At(std::size_t offset) const { return {keys + offset}; }
    // Writes the values of the first m keys into `out`, which may be this view.
    void Emit(const KeyView& out, std::size_t m) const {
        for (std::size_t i = 0; i < m; ++i) out.keys[i] = ordered_key::FromKey(Key(i));
    }
};

// Keys with the store positions they came from; what comes out is the positions.
struct PairView {
    struct Item {
        uint64_t key;
        uint32_t position;
    };

    uint64_t* keys;
    uint32_t* positions;

    static uint64_t KeyOf(const Item& item) { return item.key; }
    uint64_t Key(std::size_t i) const { return keys[i]; }
    Item Get(std::size_t i) const { return {keys[i], positions[i]}; }
    void Set(std::size_t i, const Item& item) const {
        keys[i] = item.key;
        positions[i] = item.position;
    }
    PairView At(std::size_t offset) const { return {keys + offset, positions + offset}; }
    void Emit(const PairView& out, std::size_t m) const {
        if (out.positions != positions) std::copy(positions, positions + m, out.positions);
    }
};

template <class View>
class MsdSorter {
public:
    static constexpr std::size_t kInsertionLimit = 32;

    MsdSorter() : counts(65) {}

    // Sorts each bucket of `data` that `ends` delimits (the end of each, ascending), its
    // result in place, with `scratch` (room for the largest bucket) as the other buffer.
    void SortBuckets(const View& data, const View& scratch, const std::vector<std::size_t>& ends) {
        std::size_t start = 0;
        for (const std::size_t end : ends) {
            if (end > start) Sort(data.At(start), scratch, end - start, false, 1);
            start = end;
        }
    }

private:
    // Sorts the m items at `from`; `to` has room for m. The result goes to `to` when `toIsOut`,
    // else in place.
    void Sort(const View& from, const View& to, std::size_t m, bool toIsOut, std::size_t depth) {
        const View& out = toIsOut ? to : from;
        if (m <= kInsertionLimit) {
            Insert(from, m);
            from.Emit(out, m);
            return;
        }
        uint64_t lo = from.Key(0);
        uint64_t hi = lo;
        for (std::size_t i = 1; i < m; ++i) {
            lo = std::min(lo, from.Key(i));
            hi = std::max(hi, from.Key(i));
        }
        if (lo == hi) {
            from.Emit(out, m);
            return;
        }
        const Digit digit = Digit::ForBucket(lo, hi, m);
        std::vector<std::size_t>& next = counts[depth];
        next.assign(digit.Buckets(), 0);
        for (std::size_t i = 0; i < m; ++i) ++next[digit.Of(from.Key(i))];
        std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
        std::size_t* slot = next.data();
        for (std::size_t i = 0; i < m; ++i) {
            const auto item = from.Get(i);
            to.Set(slot[digit.Of(View::KeyOf(item))]++, item);
        }
        // Each digit's items now lie in `to`, ending where its slot counter stopped.
        std::size_t start = 0;
        for (std::size_t b = 0; b < digit.Buckets(); ++b) {
            const std::size_t end = next[b];
            if (end > start) Sort(to.At(start), from.At(start), end - start, !toIsOut, depth + 1);
            start = end;
        }
    }

    // Insertion sort; an item moves only past larger keys, so equal keys keep their order.
    static void Insert(const View& items, std::size_t m) {
        for (std::size_t i = 1; i < m; ++i) {
            const auto item = items.Get(i);
            const uint64_t key = View::KeyOf(item);
            std::size_t j = i;
            for (; j > 0 && items.Key(j - 1) > key; --j) items.Set(j, items.Get(j - 1));
            items.Set(j, item);
        }
    }

    std::vector<std::vector<std::size_t>> counts;  // one histogram per depth, kept for reuse
};


// Sorts the n keys that `forEachKey(visit)` passes to `visit` (the same keys in the same order
// on every call; lo and hi their least and greatest) and returns their values ascending.
template <class ForEachKey>
std::unique_ptr<double[]> SortedValues(std::size_t n, uint64_t lo, uint64_t hi, ForEachKey forEachKey) {
    auto values = std::make_unique_for_overwrite<double[]>(n);
    if (n == 0) return values;
    if (lo == hi) {
        std::fill(values.get(), values.get() + n, ordered_key::FromKey(lo));
        return values;
    }
    const Digit digit = Digit::Leading(lo, hi, kMaxDigitBits);
    std::vector<std::size_t> next(digit.Buckets(), 0);
    forEachKey([&next, digit](uint64_t key) { ++next[digit.Of(key)]; });
    std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
    const KeyView data{values.get()};
    forEachKey([&next, digit, &data](uint64_t key) { data.Set(next[digit.Of(key)]++, key); });
    const auto scratch = std::make_unique_for_overwrite<double[]>(LargestBucket(next));
    MsdSorter<KeyView>().SortBuckets(data, KeyView{scratch.get()}, next);
    return values;
}

// The same for keys that `forEachKey` passes in store order, 0, 1, ...: the store positions in
// ascending order of their keys, equal keys in store order.
template <class ForEachKey>
std::vector<uint32_t> SortedPositions(std::size_t n, uint64_t lo, uint64_t hi, ForEachKey forEachKey) {
    std::vector<uint32_t> positions(n);
    if (lo == hi) {
        std::iota(positions.begin(), positions.end(), 0U);
        return positions;
    }
    const Digit digit = Digit::Leading(lo, hi, kMaxDigitBits);
    std::vector<std::size_t> next(digit.Buckets(), 0);
    forEachKey([&next, digit](uint64_t key) { ++next[digit.Of(key)]; });
    std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
    auto keys = std::make_unique_for_overwrite<uint64_t[]>(n);
    const PairView data{keys.get(), positions.data()};
    uint32_t position = 0;
    forEachKey([&](uint64_t key) { data.Set(next[digit.Of(key)]++, {key, position++}); });
    const std::size_t largest = LargestBucket(next);
    auto scratchKeys = std::make_unique_for_overwrite<uint64_t[]>(largest);
    auto scratchPositions = std::make_unique_for_overwrite<uint32_t[]>(largest);
    MsdSorter<PairView>().SortBuckets(data, PairView{scratchKeys.get(), scratchPositions.get()}, next);
    return positions;
}

}  // namespace key_sort
