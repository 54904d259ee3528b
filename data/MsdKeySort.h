// Sorting 64-bit order-preserving keys (data/OrderedKey.h) most significant digit first
// (McIlroy, Bostic and McIlroy, "Engineering radix sort", Computing Systems 6(1), 1993): one
// scatter of all items by a leading digit, then each bucket on its own while it is cache-resident.
// A bucket's digit starts at the highest bit where its keys differ, so bits that all its keys
// share cost no pass and a bucket of equal keys costs none; the keys are counted by the digit
// just below the bits the scatter before shared while their least and greatest are found, and
// again only when that guess was wrong. A stretch of neighbouring buckets of a few keys each
// finishes by one insertion sort. Every scatter reads in order and the insertion moves only past
// larger keys, so the sort is stable.
//
// The items are read from their source twice: once for the least and greatest key and the counts
// of the keys' top 16 bits, which give the first digit's buckets for most data (a caller that
// collects the keys one by one can take this reading as they come instead), and once to scatter
// them into the array handed on. Only when those bits leave too large a bucket (keys
// crowded in a few binary exponents) are the keys counted once more, by the leading digit below
// the bits they all share. Apart from the array handed on, only scratch space of the largest
// bucket's size is needed, and it stays in cache from bucket to bucket.
//
// Keys alone (KeyView) live in the storage of double arrays, written and read as bit patterns,
// and are decoded in place at the end; keys with store positions (PairView) give the positions;
// rows of a few values (RowView) carry their whole row, their key read from one of its values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "data/OrderedKey.h"

namespace key_sort {

inline constexpr int kMaxDigitBits = 11;
// A bucket past the first scatter is cache-resident, where a wider digit costs little and leaves
// buckets of a few keys to insertion, one level sooner.
inline constexpr int kMaxBucketDigitBits = 16;

// The digit of a bucket whose keys lie in [lo, hi]: at most `bits` bits, the highest of them the
// highest bit where lo and hi differ.
struct Digit {
    int shift = 0;
    uint64_t mask = 0;

    static Digit Leading(uint64_t lo, uint64_t hi, int bits);
    // At most `bits` bits, the highest of them just below bit `top`.
    static Digit Below(int top, int bits);
    // The digit for a bucket of m keys: about one bucket for every few keys.
    static Digit ForBucket(uint64_t lo, uint64_t hi, std::size_t m);
    // The digit ForBucket gives when the keys differ in the highest bit below bit `top`.
    static Digit ForBucketBelow(int top, std::size_t m);
    bool operator==(const Digit&) const = default;
    std::size_t Buckets() const { return static_cast<std::size_t>(mask) + 1; }
    std::size_t Of(uint64_t key) const { return static_cast<std::size_t>((key >> shift) & mask); }
};

// The size of the largest bucket that `ends` delimits (the end of each, ascending).
std::size_t LargestBucket(const std::vector<std::size_t>& ends);

// What the first reading of the keys finds: the least and greatest key and how many keys have
// each value of the top 16 bits.
class TopCounts {
public:
    static constexpr int kBits = 16;

    TopCounts() : counts(std::size_t{1} << kBits, 0) {}
    // Reads every key that `forEachKey(visit)` passes to `visit`. The least and greatest are
    // kept in locals, which the stores into the counts cannot alias.
    template <class ForEachKey>
    void Read(ForEachKey forEachKey) {
        uint64_t least = lo;
        uint64_t greatest = hi;
        std::size_t* count = counts.data();
        forEachKey([&least, &greatest, count](uint64_t key) { Count(key, least, greatest, count); });
        lo = least;
        hi = greatest;
    }
    // Reads one key more, for keys that come one at a time as they are collected: then they
    // need not be read back from memory before the sort.
    void Add(uint64_t key) { Count(key, lo, hi, counts.data()); }
    uint64_t Lo() const { return lo; }
    uint64_t Hi() const { return hi; }
    // The top bits below those that every key shares; no bits when they share all 16.
    Digit TopDigit() const;
    // The counts of the top digit's buckets; empty when it has no bits.
    std::vector<std::size_t> CountsOfTopDigit() const;

private:
    static void Count(uint64_t key, uint64_t& least, uint64_t& greatest, std::size_t* count) {
        least = std::min(least, key);
        greatest = std::max(greatest, key);
        ++count[key >> (64 - kBits)];
    }

    uint64_t lo = UINT64_MAX;
    uint64_t hi = 0;
    std::vector<std::size_t> counts;
};

// A bucket of the first digit that holds more than this share of the keys is crowded.
inline constexpr std::size_t kCrowdedShare = 16;

std::size_t LargestCount(const std::vector<std::size_t>& counts);

// The digit of the first scatter of n keys and the first slot of each of its buckets.
struct FirstDigit {
    Digit digit;
    std::vector<std::size_t> slots;
};

// From the top counts when they suffice; else `forEachKey(visit)` passes every key to `visit`
// once more, in the order of the first reading.
template <class ForEachKey>
FirstDigit PlanFirstDigit(std::size_t n, const TopCounts& top, ForEachKey forEachKey) {
    FirstDigit first;
    // The top bits below the common prefix, unless they are fewer than a leading digit's and
    // leave a crowded bucket: then a leading digit, which reaches below them.
    first.digit = top.TopDigit();
    first.slots = top.CountsOfTopDigit();
    const bool narrow = first.digit.Buckets() < (std::size_t{1} << kMaxDigitBits);
    if (first.slots.empty() || (narrow && LargestCount(first.slots) > n / kCrowdedShare)) {
        first.digit = Digit::Leading(top.Lo(), top.Hi(), kMaxDigitBits);
        first.slots.assign(first.digit.Buckets(), 0);
        forEachKey([&first](uint64_t key) { ++first.slots[first.digit.Of(key)]; });
    }
    std::exclusive_scan(first.slots.begin(), first.slots.end(), first.slots.begin(), std::size_t{0});
    return first;
}

// Keys alone, in the storage of doubles; what comes out is their values.
struct KeyView {
    using Item = uint64_t;

    double* keys;

    static std::unique_ptr<double[]> Allocate(std::size_t m, const KeyView&) {
        return std::make_unique_for_overwrite<double[]>(m);
    }
    static KeyView Over(const std::unique_ptr<double[]>& storage, const KeyView&) { return {storage.get()}; }
    uint64_t KeyOf(Item item) const { return item; }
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
    struct Storage {
        std::unique_ptr<uint64_t[]> keys;
        std::unique_ptr<uint32_t[]> positions;
    };

    uint64_t* keys;
    uint32_t* positions;

    static Storage Allocate(std::size_t m, const PairView&) {
        return {std::make_unique_for_overwrite<uint64_t[]>(m), std::make_unique_for_overwrite<uint32_t[]>(m)};
    }
    static PairView Over(const Storage& storage, const PairView&) {
        return {storage.keys.get(), storage.positions.get()};
    }
    uint64_t KeyOf(const Item& item) const { return item.key; }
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

// Whole rows of kWidth values, keyed by the value at `field`; what comes out is the rows.
template <std::size_t kWidth>
struct RowView {
    using Item = std::array<double, kWidth>;

    double* rows;
    std::size_t field;

    static std::unique_ptr<double[]> Allocate(std::size_t m, const RowView&) {
        return std::make_unique_for_overwrite<double[]>(m * kWidth);
    }
    static RowView Over(const std::unique_ptr<double[]>& storage, const RowView& like) { return {storage.get(), like.field}; }
    uint64_t KeyOf(const Item& item) const { return ordered_key::SortKey(item[field]); }
    uint64_t Key(std::size_t i) const { return ordered_key::SortKey(rows[i * kWidth + field]); }
    Item Get(std::size_t i) const {
        Item item;
        std::memcpy(item.data(), rows + i * kWidth, sizeof item);
        return item;
    }
    void Set(std::size_t i, const Item& item) const { std::memcpy(rows + i * kWidth, item.data(), sizeof item); }
    RowView At(std::size_t offset) const { return {rows + offset * kWidth, field}; }
    void Emit(const RowView& out, std::size_t m) const {
        if (out.rows != rows) std::copy(rows, rows + m * kWidth, out.rows);
    }
};

template <class View>
class MsdSorter {
public:
    static constexpr std::size_t kInsertionLimit = 32;

    MsdSorter() : counts(65) {}

    // Sorts each bucket of `data` that `ends` delimits (the end of each, ascending), its
    // result in place, with `scratch` (room for the largest bucket) as the other buffer.
    void SortBuckets(const View& data, const View& scratch, const std::vector<std::size_t>& ends, int top) {
        SortEach(data, scratch, true, ends.data(), ends.size(), false, 1, top);
    }

private:
    // Sorts the m items at `from`, more than kInsertionLimit; `to` has room for m. The result
    // goes to `to` when `toIsOut`, else in place.
    void Sort(const View& from, const View& to, std::size_t m, bool toIsOut, std::size_t depth, int top) {
        const View& out = toIsOut ? to : from;
        // The keys are counted by the digit just below the bits they share, while their least
        // and greatest are found; counted again only when they share that digit's top bits too.
        // Keys that look all equal are not counted as they are scanned: one count raised key
        // after key waits on itself each time.
        Digit digit = Digit::ForBucketBelow(top, m);
        std::vector<std::size_t>& next = counts[depth];
        const bool counted = !LooksEqual(from, m);
        next.assign(counted ? digit.Buckets() : 0, 0);
        uint64_t lo = UINT64_MAX;
        uint64_t hi = 0;
        if (counted)
            Scan<true>(from, m, digit, next.data(), lo, hi);
        else
            Scan<false>(from, m, digit, next.data(), lo, hi);
        if (lo == hi) {
            from.Emit(out, m);
            return;
        }
        if (const Digit wanted = Digit::ForBucket(lo, hi, m); wanted != digit || !counted) {
            digit = wanted;
            next.assign(digit.Buckets(), 0);
            for (std::size_t i = 0; i < m; ++i) ++next[digit.Of(from.Key(i))];
        }
        std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
        std::size_t* slot = next.data();
        for (std::size_t i = 0; i < m; ++i) {
            const auto item = from.Get(i);
            to.Set(slot[digit.Of(from.KeyOf(item))]++, item);
        }
        // Each digit's items now lie in `to`, ending where its slot counter stopped.
        SortEach(to, from, false, next.data(), next.size(), !toIsOut, depth + 1, digit.shift);
    }

    // Sorts each of the buckets of `items` that `ends` delimits, into `other` when `toOther`
    // (room for all of them), else in place; `other` is the other buffer of each bucket, at the
    // bucket's offset unless `shared` (room for the largest bucket only). Neighbouring buckets
    // of a few items each are sorted as one run by insertion: an item never moves past the
    // smaller keys of the bucket before its own, so that is each bucket's insertion sort,
    // without a call for each. The keys of every bucket share the bits from `top` up.
    void SortEach(const View& items, const View& other, bool shared, const std::size_t* ends, std::size_t buckets,
                  bool toOther, std::size_t depth, int top) {
        const View& out = toOther ? other : items;
        std::size_t run = 0;  // where the run of small buckets not yet sorted starts
        std::size_t start = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            const std::size_t end = ends[b];
            if (end - start > kInsertionLimit) {
                SortRun(items.At(run), out.At(run), start - run);
                Sort(items.At(start), shared ? other : other.At(start), end - start, toOther, depth, top);
                run = end;
            }
            start = end;
        }
        SortRun(items.At(run), out.At(run), start - run);
    }

    // Whether the first, middle and last keys are equal.
    static bool LooksEqual(const View& items, std::size_t m) {
        const uint64_t first = items.Key(0);
        return items.Key(m / 2) == first && items.Key(m - 1) == first;
    }

    // The least and greatest of the m keys, and with kCount their counts by `digit`.
    template <bool kCount>
    static void Scan(const View& items, std::size_t m, const Digit& digit, std::size_t* count, uint64_t& lo,
                     uint64_t& hi) {
        uint64_t least = UINT64_MAX;
        uint64_t greatest = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const uint64_t key = items.Key(i);
            least = std::min(least, key);
            greatest = std::max(greatest, key);
            if constexpr (kCount) ++count[digit.Of(key)];
        }
        lo = least;
        hi = greatest;
    }

    static void SortRun(const View& items, const View& out, std::size_t m) {
        Insert(items, m);
        items.Emit(out, m);
    }

    // Insertion sort; an item moves only past larger keys, so equal keys keep their order.
    static void Insert(const View& items, std::size_t m) {
        for (std::size_t i = 1; i < m; ++i) {
            const auto item = items.Get(i);
            const uint64_t key = items.KeyOf(item);
            std::size_t j = i;
            for (; j > 0 && items.Key(j - 1) > key; --j) items.Set(j, items.Get(j - 1));
            items.Set(j, item);
        }
    }

    std::vector<std::vector<std::size_t>> counts;  // one histogram per depth, kept for reuse
};

// Sorts into `data` (room for n) the n items that `forEachItem(visit)` passes as visit(key,
// item), the same ones in the same order on every call; `top` is their first reading. Equal keys
// keep the order of the calls. The result is what `data.Emit` gives.
template <class View, class ForEachItem>
void SortInto(const View& data, std::size_t n, const TopCounts& top, ForEachItem forEachItem) {
    if (n == 0) return;
    if (top.Lo() == top.Hi()) {
        std::size_t i = 0;
        forEachItem([&data, &i](uint64_t, const auto& item) { data.Set(i++, item); });
        data.Emit(data, n);
        return;
    }
    FirstDigit first = PlanFirstDigit(n, top, [&forEachItem](auto visit) {
        forEachItem([&visit](uint64_t key, const auto&) { visit(key); });
    });
    const Digit digit = first.digit;
    std::size_t* slot = first.slots.data();
    forEachItem([&data, digit, slot](uint64_t key, const auto& item) { data.Set(slot[digit.Of(key)]++, item); });
    const auto scratch = View::Allocate(LargestBucket(first.slots), data);
    MsdSorter<View>().SortBuckets(data, View::Over(scratch, data), first.slots, digit.shift);
}

// Sorts the n keys that `forEachKey(visit)` passes to `visit` (the same keys in the same order
// on every call), whose first reading is `top`, and writes their values ascending into `values`
// (room for n).
template <class ForEachKey>
void SortValuesInto(double* values, std::size_t n, const TopCounts& top, ForEachKey forEachKey) {
    SortInto(KeyView{values}, n, top, [&forEachKey](auto visit) {
        forEachKey([&visit](uint64_t key) { visit(key, key); });
    });
}

// The same, reading the keys once more for their first reading.
template <class ForEachKey>
void SortValuesInto(double* values, std::size_t n, ForEachKey forEachKey) {
    TopCounts top;
    top.Read(forEachKey);
    SortValuesInto(values, n, top, forEachKey);
}

}  // namespace key_sort
