#include "data/MsdKeySort.h"

#include <algorithm>
#include <bit>

namespace key_sort {

namespace {

// A bucket's digit splits it at least 2^4 ways, else into one part for every two to four keys:
// insertion of so few costs less than another level.
constexpr int kMinDigitBits = 4;

constexpr int kTopShift = 64 - TopCounts::kBits;

}  // namespace

Digit Digit::Leading(uint64_t lo, uint64_t hi, int bits) {
    if (lo == hi) return {};
    return Below(64 - std::countl_zero(lo ^ hi), bits);  // up to and including the highest bit that differs
}

Digit Digit::Below(int top, int bits) {
    Digit digit;
    const int width = std::min(top, bits);
    digit.shift = top - width;
    digit.mask = (uint64_t{1} << width) - 1;
    return digit;
}

namespace {

int BucketDigitBits(std::size_t m) {
    return std::clamp(static_cast<int>(std::bit_width(m)) - 2, kMinDigitBits, kMaxBucketDigitBits);
}

}  // namespace

Digit Digit::ForBucket(uint64_t lo, uint64_t hi, std::size_t m) { return Leading(lo, hi, BucketDigitBits(m)); }

Digit Digit::ForBucketBelow(int top, std::size_t m) { return Below(top, BucketDigitBits(m)); }

std::size_t LargestBucket(const std::vector<std::size_t>& ends) {
    std::size_t largest = 0;
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        largest = std::max(largest, end - start);
        start = end;
    }
    return largest;
}

std::size_t LargestCount(const std::vector<std::size_t>& counts) {
    return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

Digit TopCounts::TopDigit() const {
    Digit digit;
    const int shared = lo <= hi ? std::countl_zero(lo ^ hi) : 64;
    if (shared >= TopCounts::kBits) return digit;
    digit.shift = kTopShift;
    digit.mask = (uint64_t{1} << (TopCounts::kBits - shared)) - 1;
    return digit;
}

// Every top value from the least key's to the greatest's has the shared bits, so its count
// belongs to the bucket of its low bits.
std::vector<std::size_t> TopCounts::CountsOfTopDigit() const {
    const Digit digit = TopDigit();
    if (digit.mask == 0) return {};
    std::vector<std::size_t> buckets(digit.Buckets(), 0);
    for (uint64_t top = lo >> kTopShift; top <= hi >> kTopShift; ++top) buckets[top & digit.mask] += counts[top];
    return buckets;
}

}  // namespace key_sort
