#include "stattests/RadixSort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>

#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"
#include "data/RadixDigits.h"

namespace {

// Below this size the histograms cost more than a comparison sort.
constexpr std::size_t kSmall = 512;

using ordered_key::FromKey;
using ordered_key::ToKey;

// One stable counting pass per digit (data/RadixDigits.h), skipping digits that every key shares.
template <class T, class KeyOf>
void LsdSort(std::vector<T>& items, std::vector<T>& buffer, KeyOf keyOf)
{
    const std::size_t n = items.size();
    buffer.resize(n);
    const auto counts = radix::CountDigits(items, keyOf);
    for (int p = 0; p < radix::kPasses; ++p) {
        radix::Histogram& count = (*counts)[p];
        if (!radix::StartSlots(count, n, keyOf(items[0]), p))
            continue;
        for (const T& item : items)
            buffer[count[radix::Digit(keyOf(item), p)]++] = item;
        items.swap(buffer);
    }
}

bool UseComparisonSort(std::size_t n)
{
    return n < kSmall || n > UINT32_MAX;
}

// Keys handed out as they were sorted, for keys that are not ToKey patterns of the values.
struct PlainKeyView {
    using Item = uint64_t;

    uint64_t* keys;

    static std::unique_ptr<uint64_t[]> Allocate(std::size_t m, const PlainKeyView&)
    {
        return std::make_unique_for_overwrite<uint64_t[]>(m);
    }
    static PlainKeyView Over(const std::unique_ptr<uint64_t[]>& storage, const PlainKeyView&) { return {storage.get()}; }
    uint64_t KeyOf(Item item) const { return item; }
    uint64_t Key(std::size_t i) const { return keys[i]; }
    Item Get(std::size_t i) const { return keys[i]; }
    void Set(std::size_t i, Item key) const { keys[i] = key; }
    PlainKeyView At(std::size_t offset) const { return {keys + offset}; }
    void Emit(const PlainKeyView& out, std::size_t m) const
    {
        if (out.keys != keys)
            std::copy(keys, keys + m, out.keys);
    }
};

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

// The bit pattern rotated left by one: the magnitude's bits (the sign bit cleared, a non-negative
// double orders like its pattern) above the sign. Most significant digit first (data/MsdKeySort.h):
// one scatter through memory, then each bucket in cache, where six passes of the whole array
// would each go through memory. The keys are their own values: they are rotated back at the end.
void RadixSorter::SortBySignedMagnitude(std::vector<double>& values)
{
    const auto key = [](double d) { return std::rotl(std::bit_cast<uint64_t>(d), 1); };
    const std::size_t n = values.size();
    if (UseComparisonSort(n)) {
        std::stable_sort(values.begin(), values.end(), [&key](double a, double b) { return key(a) < key(b); });
        return;
    }
    const auto forEachKey = [&values, &key](auto visit) {
        for (double d : values)
            visit(key(d));
    };
    key_sort::TopCounts top;
    top.Read(forEachKey);
    const auto keys = std::make_unique_for_overwrite<uint64_t[]>(n);
    key_sort::SortInto(PlainKeyView{keys.get()}, n, top, [&forEachKey](auto visit) {
        forEachKey([&visit](uint64_t k) { visit(k, k); });
    });
    for (std::size_t i = 0; i < n; ++i)
        values[i] = std::bit_cast<double>(std::rotr(keys[i], 1));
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
