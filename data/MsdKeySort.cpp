#include "data/MsdKeySort.h"

#include <algorithm>
#include <bit>

namespace key_sort {

namespace {

// Buckets of at most this many keys are finished by insertion.
constexpr std::size_t kInsertionLimit = 32;
// A digit splits at least 2^4 ways and at most into about one bucket per key.
constexpr int kMinDigitBits = 4;

}  // namespace

Digit Digit::Leading(uint64_t lo, uint64_t hi, int bits) {
    Digit digit;
    if (lo == hi) return digit;
    const int top = 64 - std::countl_zero(lo ^ hi);  // bits up to and including the highest that differs
    const int width = std::min(top, bits);
    digit.shift = top - width;
    digit.mask = (uint64_t{1} << width) - 1;
    return digit;
}

KeySorter::KeySorter() : counts(65) {}

void KeySorter::SortBuckets(double* data, const std::vector<std::size_t>& ends) {
    std::size_t largest = 0;
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        largest = std::max(largest, end - start);
        start = end;
    }
    const auto scratch = std::make_unique_for_overwrite<double[]>(largest);
    start = 0;
    for (const std::size_t end : ends) {
        if (end > start) Sort(data + start, scratch.get(), end - start, false, 1);
        start = end;
    }
}

void KeySorter::Sort(double* from, double* to, std::size_t m, bool toIsOut, std::size_t depth) {
    double* out = toIsOut ? to : from;
    if (m <= kInsertionLimit) {
        Finish(from, out, m);
        return;
    }
    uint64_t lo = LoadKey(from);
    uint64_t hi = lo;
    for (std::size_t i = 1; i < m; ++i) {
        const uint64_t key = LoadKey(from + i);
        lo = std::min(lo, key);
        hi = std::max(hi, key);
    }
    if (lo == hi) {
        std::fill(out, out + m, ordered_key::FromKey(lo));
        return;
    }
    const int bits = std::clamp(static_cast<int>(std::bit_width(m)) - 3, kMinDigitBits, kMaxDigitBits);
    const Digit digit = Digit::Leading(lo, hi, bits);
    std::vector<std::size_t>& next = counts[depth];
    next.assign(digit.Buckets(), 0);
    for (std::size_t i = 0; i < m; ++i) ++next[digit.Of(LoadKey(from + i))];
    std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
    for (std::size_t i = 0; i < m; ++i) {
        const uint64_t key = LoadKey(from + i);
        StoreKey(to + next[digit.Of(key)]++, key);
    }
    // Each digit's keys now lie in `to`, ending where its slot counter stopped.
    std::size_t start = 0;
    for (std::size_t b = 0; b < digit.Buckets(); ++b) {
        const std::size_t end = next[b];
        if (end > start) Sort(to + start, from + start, end - start, !toIsOut, depth + 1);
        start = end;
    }
}

// Insertion sort of a few keys, then their values into `out` (which may be where they are).
void KeySorter::Finish(double* from, double* out, std::size_t m) {
    for (std::size_t i = 1; i < m; ++i) {
        const uint64_t key = LoadKey(from + i);
        std::size_t j = i;
        for (; j > 0 && LoadKey(from + j - 1) > key; --j) StoreKey(from + j, LoadKey(from + j - 1));
        StoreKey(from + j, key);
    }
    for (std::size_t i = 0; i < m; ++i) out[i] = ordered_key::FromKey(LoadKey(from + i));
}

}  // namespace key_sort
