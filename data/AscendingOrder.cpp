// LSD radix sort of (key, position) pairs on the order-preserving bit pattern of the doubles
// (Knuth, TAOCP vol. 3, 5.2.5; digits in data/RadixDigits.h, keys as in data/OrderedKey.h).
// Each pass is a stable counting sort of one digit, so records with equal keys keep store order.
// Linear in the records, where a comparison sort of positions through the values pays
// n log n cache misses. Keys and positions live in separate arrays: 12 bytes a record per
// buffer instead of a padded 16.
#include "data/AscendingOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

#include "data/InitialDataReader.h"
#include "data/OrderedKey.h"
#include "data/RadixDigits.h"

namespace {

// Below this many records the histograms cost more than a comparison sort of the keys.
constexpr std::size_t kSmall = 256;

// -0 and 0 get one key, so they tie as a comparison sort would let them; every NaN gets the
// largest key, beyond +inf, whatever its sign bit.
uint64_t SortKey(double value) {
    if (std::isnan(value)) return std::numeric_limits<uint64_t>::max();
    return ordered_key::ToKey(value + 0.0);
}

std::vector<uint64_t> Keys(const InitialDataReader& store, int32_t field) {
    std::vector<uint64_t> keys;
    keys.reserve(static_cast<std::size_t>(store.GetCount()));
    store.ForEachValue(field, [&keys](double value) { keys.push_back(SortKey(value)); });
    return keys;
}

std::vector<uint32_t> SmallOrder(const std::vector<uint64_t>& keys) {
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace

std::vector<uint32_t> AscendingOrder(const InitialDataReader& store, int32_t field) {
    std::vector<uint64_t> keys = Keys(store, field);
    const std::size_t n = keys.size();
    if (n < kSmall) return SmallOrder(keys);
    const auto counts = radix::CountDigits(keys, [](uint64_t key) { return key; });
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0U);
    std::vector<uint64_t> keyBuffer(n);
    std::vector<uint32_t> orderBuffer(n);
    for (int p = 0; p < radix::kPasses; ++p) {
        radix::Histogram& count = (*counts)[p];
        if (!radix::StartSlots(count, n, keys[0], p)) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const uint32_t slot = count[radix::Digit(keys[i], p)]++;
            keyBuffer[slot] = keys[i];
            orderBuffer[slot] = order[i];
        }
        keys.swap(keyBuffer);
        order.swap(orderBuffer);
    }
    return order;
}
