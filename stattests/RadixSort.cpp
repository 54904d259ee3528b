#include "stattests/RadixSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "data/OrderedKey.h"

namespace {

constexpr int kDigitBits = 11;
constexpr int kPasses = 6;  // 6 x 11 bits cover the 64 bits of a key
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr uint64_t kDigitMask = kBuckets - 1;
// Below this size the histograms cost more than a comparison sort.
constexpr std::size_t kSmall = 512;

using ordered_key::FromKey;
using ordered_key::ToKey;

// One stable counting pass per digit, skipping digits that every key shares.
template <class T, class KeyOf>
void LsdSort(std::vector<T>& items, std::vector<T>& buffer, KeyOf keyOf)
{
    const std::size_t n = items.size();
    buffer.resize(n);
    std::vector<std::array<uint32_t, kBuckets>> counts(kPasses);
    for (const T& item : items) {
        const uint64_t key = keyOf(item);
        for (int p = 0; p < kPasses; ++p)
            ++counts[p][(key >> (p * kDigitBits)) & kDigitMask];
    }
    for (int p = 0; p < kPasses; ++p) {
        auto& count = counts[p];
        const int shift = p * kDigitBits;
        if (count[(keyOf(items[0]) >> shift) & kDigitMask] == n)
            continue;
        uint32_t offset = 0;
        for (auto& c : count) {
            const uint32_t size = c;
            c = offset;
            offset += size;
        }
        for (const T& item : items)
            buffer[count[(keyOf(item) >> shift) & kDigitMask]++] = item;
        items.swap(buffer);
    }
}

bool UseComparisonSort(std::size_t n)
{
    return n < kSmall || n > UINT32_MAX;
}

}  // namespace

void RadixSorter::Sort(std::vector<double>& values)
{
    const std::size_t n = values.size();
    if (UseComparisonSort(n)) {
        std::sort(values.begin(), values.end());
        return;
    }
    keys_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        keys_[i] = ToKey(values[i]);
    LsdSort(keys_, swap_, [](uint64_t key) { return key; });
    for (std::size_t i = 0; i < n; ++i)
        values[i] = FromKey(keys_[i]);
}

void RadixSorter::SortByMagnitude(std::vector<std::pair<double, double>>& pairs)
{
    if (UseComparisonSort(pairs.size())) {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return std::fabs(a.first) < std::fabs(b.first); });
        return;
    }
    // Without the sign bit a non-negative double orders like its bit pattern.
    LsdSort(pairs, pairSwap_, [](const std::pair<double, double>& p) {
        return std::bit_cast<uint64_t>(p.first) & ~ordered_key::kSignBit;
    });
    std::vector<std::pair<double, double>>().swap(pairSwap_);
}

void RadixSorter::SortByValue(std::vector<std::pair<double, double>>& pairs)
{
    if (UseComparisonSort(pairs.size())) {
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    LsdSort(pairs, pairSwap_, [](const std::pair<double, double>& p) { return ToKey(p.first); });
    std::vector<std::pair<double, double>>().swap(pairSwap_);
}
