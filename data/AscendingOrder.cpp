// Radix sort (data/MsdKeySort.h) of the order-preserving bit pattern of the doubles
// (data/OrderedKey.h): linear in the records, where a comparison sort of positions through the
// values pays n log n cache misses. The sort is stable, so records with equal keys keep store
// order. Each sort reads the store twice: once for the first reading of the keys, once to
// scatter them straight into the array handed on.
//
// A store of one field sorts its keys alone, half the memory of keys with positions; the few
// values that share a key with others (zeros of either sign, NaN) are put back from a list. A
// store of a few fields sorts its rows themselves, so that no positions are kept and no rows are
// gathered afterwards. Wider stores sort keys with their positions and gather the rows.
#include "data/AscendingOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "data/InitialDataReader.h"
#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"

namespace {

using ordered_key::SortKey;

// Rows are fetched this many positions ahead while gathering them in key order.
constexpr std::size_t kPrefetchDistance = 16;
// Stores up to this many fields sort their rows themselves.
constexpr std::size_t kWidestSortedRow = 6;

std::size_t CountOf(const InitialDataReader& store) { return static_cast<std::size_t>(store.GetCount()); }

key_sort::TopCounts ReadKeys(const InitialDataReader& store, int32_t field) {
    key_sort::TopCounts top;
    top.Read([&store, field](auto visit) { store.ForEachValue(field, [&visit](double value) { visit(SortKey(value)); }); });
    return top;
}

// The values whose keys do not give them back, in store order: zeros (-0 and 0 share a key) and
// NaN (one key for all). The order to give is a stable sort's, which keeps each such run in store
// order, so the run of their key in the sorted keys takes them back one for one.
struct SharedKeys {
    std::vector<double> zeros;
    std::vector<double> nans;
};

// Puts back the zeros (decoded as +0, their run starting at the first value not below 0) and the
// NaN (the last values) of the sorted `rows`.
void RestoreShared(const SharedKeys& shared, double* rows, std::size_t n) {
    const auto zero = static_cast<std::size_t>(std::lower_bound(rows, rows + n, 0.0) - rows);
    std::copy(shared.zeros.begin(), shared.zeros.end(), rows + zero);
    std::copy(shared.nans.begin(), shared.nans.end(), rows + (n - shared.nans.size()));
}

// A store of one field: the sorted keys, decoded, are the sorted rows. The shared keys are
// listed in the first reading.
std::unique_ptr<double[]> SortedValuesByKey(const InitialDataReader& store) {
    SharedKeys shared;
    key_sort::TopCounts top;
    top.Read([&store, &shared](auto visit) {
        store.ForEachValue(0, [&shared, &visit](double value) {
            if (value == 0.0) shared.zeros.push_back(value);
            if (std::isnan(value)) shared.nans.push_back(value);
            visit(SortKey(value));
        });
    });
    const std::size_t n = CountOf(store);
    auto rows = std::make_unique_for_overwrite<double[]>(n);
    key_sort::SortInto(key_sort::KeyView{rows.get()}, n, top, [&store](auto visit) {
        store.ForEachValue(0, [&visit](double value) {
            const uint64_t key = SortKey(value);
            visit(key, key);
        });
    });
    RestoreShared(shared, rows.get(), n);
    return rows;
}

// A store of kWidth fields: its rows, moved whole through the sort.
template <std::size_t kWidth>
std::unique_ptr<double[]> SortedRowsOf(const InitialDataReader& store, int32_t field) {
    const std::size_t n = CountOf(store);
    auto rows = std::make_unique_for_overwrite<double[]>(n * kWidth);
    const auto keyField = static_cast<std::size_t>(field);
    key_sort::SortInto(key_sort::RowView<kWidth>{rows.get(), keyField}, n, ReadKeys(store, field),
                       [&store, keyField](auto visit) {
                           store.ForEachRow([&visit, keyField](const double* row) {
                               typename key_sort::RowView<kWidth>::Item item;
                               std::memcpy(item.data(), row, sizeof item);
                               visit(SortKey(row[keyField]), item);
                           });
                       });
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
    const std::size_t n = CountOf(store);
    std::vector<uint32_t> positions(n);
    const auto keys = std::make_unique_for_overwrite<uint64_t[]>(n);
    key_sort::SortInto(key_sort::PairView{keys.get(), positions.data()}, n, ReadKeys(store, field),
                       [&store, field](auto visit) {
                           uint32_t position = 0;
                           store.ForEachValue(field, [&visit, &position](double value) {
                               const uint64_t key = SortKey(value);
                               visit(key, key_sort::PairView::Item{key, position++});
                           });
                       });
    return positions;
}

std::unique_ptr<double[]> SortedRows(const InitialDataReader& store, int32_t field) {
    switch (store.GetWidth()) {
        case 1: return field == 0 ? SortedValuesByKey(store) : GatherRows(store, AscendingOrder(store, field));
        case 2: return SortedRowsOf<2>(store, field);
        case 3: return SortedRowsOf<3>(store, field);
        case 4: return SortedRowsOf<4>(store, field);
        case 5: return SortedRowsOf<5>(store, field);
        case kWidestSortedRow: return SortedRowsOf<kWidestSortedRow>(store, field);
        default: return GatherRows(store, AscendingOrder(store, field));
    }
}
