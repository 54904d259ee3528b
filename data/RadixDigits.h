// The digit machinery shared by the LSD radix sorts over 64-bit order-preserving keys (Knuth,
// TAOCP vol. 3, 5.2.5): 11-bit digits, one histogram per digit filled in one read of the keys,
// and passes skipped when every key shares their digit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>

namespace radix {

inline constexpr int kDigitBits = 11;
inline constexpr int kPasses = 6;  // 6 x 11 bits cover the 64 bits of a key
inline constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

using Histogram = std::array<uint32_t, kBuckets>;
using Histograms = std::array<Histogram, kPasses>;

inline uint32_t Digit(uint64_t key, int pass) {
    return static_cast<uint32_t>((key >> (pass * kDigitBits)) & (kBuckets - 1));
}

// The counts of every digit of every key, in one read of the items.
template <class Range, class KeyOf>
std::unique_ptr<Histograms> CountDigits(const Range& items, KeyOf keyOf) {
    auto counts = std::make_unique<Histograms>();
    for (Histogram& count : *counts) count.fill(0);
    for (const auto& item : items) {
        const uint64_t key = keyOf(item);
        for (int p = 0; p < kPasses; ++p) ++(*counts)[p][Digit(key, p)];
    }
    return counts;
}

// Turns one pass's counts of `n` keys into the first slot of each digit. False, leaving the
// counts alone, when every key has the digit of `anyKey`: the pass would not move anything.
inline bool StartSlots(Histogram& count, std::size_t n, uint64_t anyKey, int pass) {
    if (count[Digit(anyKey, pass)] == n) return false;
    std::exclusive_scan(count.begin(), count.end(), count.begin(), 0U);
    return true;
}

}  // namespace radix
