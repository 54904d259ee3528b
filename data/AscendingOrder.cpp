// LSD radix sort of (key, position) pairs on the order-preserving bit pattern of the doubles
// (Knuth, TAOCP vol. 3, 5.2.5; digits in data/RadixDigits.h, keys as in data/OrderedKey.h).
// Each pass is a stable counting sort of one digit, so records with equal keys keep store order.
// Linear in the records, where a comparison sort of positions through the values pays
// n log n cache misses. Keys and positions live in separate arrays: 12 bytes a record per
// buffer instead of a padded 16. A store of one field sorts its keys alone (data/MsdKeySort.h),
// half the memory and no gathering of rows afterwards; the few values that share a key with
// others (zeros of either sign, NaN) are put back from a list.
#include "data/AscendingOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "data/InitialDataReader.h"
#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"
#include "data/RadixDigits.h"

namespace {

// Below this many records the histograms cost more than a comparison sort of the keys.
constexpr std::size_t kSmall = 256;
// Rows are fetched this many positions ahead while gathering them in key order.
constexpr std::size_t kPrefetchDistance = 16;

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

// The values whose keys do not give them back, in store order: zeros (-0 and 0 share a key) and
// NaN (one key for all). The order to give is a stable sort's, which keeps each such run in store
// order, so the run of their key in the sorted keys takes them back one for one.
struct SharedKeys {
    std::vector<double> zeros;
    std::vector<double> nans;
};

// Reads the store's one field: its shared keys, and the least and greatest key.
void ScanOneField(const InitialDataReader& store, SharedKeys& shared, uint64_t& lo, uint64_t& hi) {
    lo = std::numeric_limits<uint64_t>::max();
    hi = 0;
    store.ForEachValue(0, [&](double value) {
        if (value == 0.0) shared.zeros.push_back(value);
        if (std::isnan(value)) shared.nans.push_back(value);
        const uint64_t key = SortKey(value);
        lo = std::min(lo, key);
        hi = std::max(hi, key);
    });
}

// Puts back the zeros (decoded as +0, their run starting at the first value not below 0) and the
// NaN (the last values) of the sorted `rows`.
void RestoreShared(const SharedKeys& shared, double* rows, std::size_t n) {
    const auto zero = static_cast<std::size_t>(std::lower_bound(rows, rows + n, 0.0) - rows);
    std::copy(shared.zeros.begin(), shared.zeros.end(), rows + zero);
    std::copy(shared.nans.begin(), shared.nans.end(), rows + (n - shared.nans.size()));
}

// A store of one field: the sorted keys, decoded, are the sorted rows.
std::unique_ptr<double[]> SortedValuesByKey(const InitialDataReader& store) {
    SharedKeys shared;
    uint64_t lo = 0;
    uint64_t hi = 0;
    ScanOneField(store, shared, lo, hi);
    const auto n = static_cast<std::size_t>(store.GetCount());
    std::unique_ptr<double[]> rows = key_sort::SortedValues(n, lo, hi, [&store](auto visit) {
        store.ForEachValue(0, [&visit](double value) { visit(SortKey(value)); });
    });
    RestoreShared(shared, rows.get(), n);
    return rows;
}

std::unique_ptr<double[]> GatherRows(const InitialDataReader& store, const std::vector<uint32_t>& order) {
    const std::size_t width = store.GetWidth();
    const std::size_t n = order.size();
    auto rows = std::make_unique_for_overwrite<double[]>(n * width);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchDistance < n) __builtin_prefetch(store.RecordData(order[i + kPrefetchDistance]));
        const double* row = store.RecordData(order[i]);
        std::copy(row, row + width, rows.get() + i * width);
    }
    return rows;
}

}  // namespace

std::vector<uint32_t> AscendingOrder(const InitialDataReader& store, int32_t field) {
    std::vector<uint64_t> keys = Keys(store, field);
    const std::size_t n = keys.size();
    if (n < kSmall) return SmallOrder(keys);
    const auto counts = radix::CountDigits(keys, [](uint64_t key) { return key; });
    auto order = std::make_unique_for_overwrite<uint32_t[]>(n);
    std::iota(order.get(), order.get() + n, 0U);
    auto keyBuffer = std::make_unique_for_overwrite<uint64_t[]>(n);
    auto orderBuffer = std::make_unique_for_overwrite<uint32_t[]>(n);
    uint64_t* keyFrom = keys.data();
    uint64_t* keyTo = keyBuffer.get();
    uint32_t* orderFrom = order.get();
    uint32_t* orderTo = orderBuffer.get();
    for (int p = 0; p < radix::kPasses; ++p) {
        radix::Histogram& count = (*counts)[p];
        if (!radix::StartSlots(count, n, keyFrom[0], p)) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const uint32_t slot = count[radix::Digit(keyFrom[i], p)]++;
            keyTo[slot] = keyFrom[i];
            orderTo[slot] = orderFrom[i];
        }
        std::swap(keyFrom, keyTo);
        std::swap(orderFrom, orderTo);
    }
    keyBuffer.reset();
    std::vector<uint64_t>().swap(keys);
    return std::vector<uint32_t>(orderFrom, orderFrom + n);
}

std::unique_ptr<double[]> SortedRows(const InitialDataReader& store, int32_t field) {
    if (store.GetWidth() == 1 && field == 0) return SortedValuesByKey(store);
    return GatherRows(store, AscendingOrder(store, field));
}
