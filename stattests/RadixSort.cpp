#include "stattests/RadixSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace {

constexpr int kDigitBits = 11;
constexpr int kPasses = 6;  // 6 x 11 bits cover the 64 bits of a key
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr uint64_t kDigitMask = kBuckets - 1;
// Below this size the histograms cost more than a comparison sort.
constexpr std::size_t kSmall = 512;

constexpr uint64_t kSignBit = uint64_t{1} << 63;

// Maps a double to an unsigned key with the same order: negative numbers have all bits flipped,
// positive ones only the sign bit.
uint64_t ToKey(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

double FromKey(uint64_t key)
{
    return std::bit_cast<double>((key & kSignBit) != 0 ? key & ~kSignBit : ~key);
}

}  // namespace

void RadixSorter::Sort(std::vector<double>& values)
{
    const std::size_t n = values.size();
    if (n < kSmall || n > UINT32_MAX) {
        std::sort(values.begin(), values.end());
        return;
    }
    keys_.resize(n);
    swap_.resize(n);
    std::array<std::array<uint32_t, kBuckets>, kPasses> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t key = ToKey(values[i]);
        keys_[i] = key;
        for (int p = 0; p < kPasses; ++p)
            ++counts[p][(key >> (p * kDigitBits)) & kDigitMask];
    }
    for (int p = 0; p < kPasses; ++p) {
        auto& count = counts[p];
        const int shift = p * kDigitBits;
        // A digit shared by every key leaves the order as it is.
        if (count[(keys_[0] >> shift) & kDigitMask] == n)
            continue;
        uint32_t offset = 0;
        for (auto& c : count) {
            const uint32_t size = c;
            c = offset;
            offset += size;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const uint64_t key = keys_[i];
            swap_[count[(key >> shift) & kDigitMask]++] = key;
        }
        keys_.swap(swap_);
    }
    for (std::size_t i = 0; i < n; ++i)
        values[i] = FromKey(keys_[i]);
}
