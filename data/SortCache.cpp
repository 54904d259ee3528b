#include "data/SortCache.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "data/InitialDataReader.h"
#include "data/NParMemoIterator.h"

namespace {
constexpr int32_t kStopRun = 220012;

// Ascending by value, ties in store order (so a run is reproducible). NaN sorts last: a plain
// less-than is not a strict weak order with NaN, which std::sort must not be given.
bool Before(double a, double b, uint32_t i, uint32_t j) {
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    if (aNan || bNan) return !aNan && bNan ? true : (aNan && bNan && i < j);
    return a < b || (a == b && i < j);
}
}  // namespace

SortCache::SortCache(NParMemoIterator* memo_, int32_t fieldCount_)
    : memo(memo_), fieldCount(fieldCount_ > 0 ? fieldCount_ : 0), sorted(static_cast<std::size_t>(fieldCount)) {}

bool SortCache::AddKey(int32_t field) {
    if (field < 0 || field >= fieldCount) return false;
    if (std::find(keys.begin(), keys.end(), field) == keys.end()) keys.push_back(field);
    return true;
}

std::unique_ptr<NPARSortedIterator> SortCache::BuildOne(int32_t field) const {
    const InitialDataReader* store = memo->GetStore();
    const int64_t count = store != nullptr ? store->GetCount() : 0;
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = store->RecordData(i)[field];
    std::vector<uint32_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [&values](uint32_t i, uint32_t j) { return Before(values[i], values[j], i, j); });
    return std::make_unique<NPARSortedIterator>(memo, std::move(order));
}

MCStatus SortCache::Build() {
    try {
        for (int32_t field : keys) sorted[static_cast<std::size_t>(field)] = BuildOne(field);
    } catch (const std::exception&) {
        return MCStatus::Error(kStopRun);
    }
    return MCStatus();
}

NPARSortedIterator* SortCache::Lookup(int32_t field) const {
    if (field < 0 || field >= fieldCount) return nullptr;
    return sorted[static_cast<std::size_t>(field)].get();
}
