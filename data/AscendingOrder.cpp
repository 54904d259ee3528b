// Radix sort (data/MsdKeySort.h) of the order-preserving bit pattern of the doubles
// (data/OrderedKey.h): linear in the records, where a comparison sort of positions through the
// values pays n log n cache misses. The sort is stable, so records with equal keys keep store
// order. A store of one field sorts its keys alone, half the memory and no gathering of rows
// afterwards; the few values that share a key with others (zeros of either sign, NaN) are put
// back from a list. Other stores sort keys with their positions and gather the rows.
#include "data/AscendingOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "data/InitialDataReader.h"
#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"

namespace {

// Rows are fetched this many positions ahead while gathering them in key order.
constexpr std::size_t kPrefetchDistance = 16;

// -0 and 0 get one key, so they tie as a comparison sort would let them; every NaN gets the
// largest key, beyond +inf, whatever its sign bit.
uint64_t SortKey(double value) {
    if (std::isnan(value)) return std::numeric_limits<uint64_t>::max();
    return ordered_key::ToKey(value + 0.0);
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

// Rows of a few values are copied with a width known when compiling: a library copy per row
// costs more than the row.
template <std::size_t kWidth>
void GatherRowsOf(const InitialDataReader& store, const std::vector<uint32_t>& order, std::size_t width, double* rows) {
    const std::size_t n = order.size();
    const std::size_t w = kWidth != 0 ? kWidth : width;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchDistance < n) __builtin_prefetch(store.RecordData(order[i + kPrefetchDistance]));
        const double* row = store.RecordData(order[i]);
        if constexpr (kWidth != 0) {
            for (std::size_t k = 0; k < kWidth; ++k) rows[i * kWidth + k] = row[k];
        } else {
            std::copy(row, row + w, rows + i * w);
        }
    }
}

std::unique_ptr<double[]> GatherRows(const InitialDataReader& store, const std::vector<uint32_t>& order) {
    const std::size_t width = store.GetWidth();
    auto rows = std::make_unique_for_overwrite<double[]>(order.size() * width);
    switch (width) {
        case 2: GatherRowsOf<2>(store, order, width, rows.get()); break;
        case 3: GatherRowsOf<3>(store, order, width, rows.get()); break;
        case 4: GatherRowsOf<4>(store, order, width, rows.get()); break;
        default: GatherRowsOf<0>(store, order, width, rows.get()); break;
    }
    return rows;
}

}  // namespace

std::vector<uint32_t> AscendingOrder(const InitialDataReader& store, int32_t field) {
    uint64_t lo = std::numeric_limits<uint64_t>::max();
    uint64_t hi = 0;
    store.ForEachValue(field, [&lo, &hi](double value) {
        const uint64_t key = SortKey(value);
        lo = std::min(lo, key);
        hi = std::max(hi, key);
    });
    return key_sort::SortedPositions(static_cast<std::size_t>(store.GetCount()), lo, hi, [&store, field](auto visit) {
        store.ForEachValue(field, [&visit](double value) { visit(SortKey(value)); });
    });
}

std::unique_ptr<double[]> SortedRows(const InitialDataReader& store, int32_t field) {
    if (store.GetWidth() == 1 && field == 0) return SortedValuesByKey(store);
    return GatherRows(store, AscendingOrder(store, field));
}
