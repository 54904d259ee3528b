#include "data/SortCache.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "data/InitialDataReader.h"
#include "data/NParMemoIterator.h"

namespace {
constexpr int32_t kStopRun = 220012;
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
    // Ascending by value, ties in store order (so a run is reproducible), NaN last. Setting NaN
    // apart first leaves a plain less-than, a strict weak order, for the sort; being stable, the
    // sort keeps ties in store order without comparing positions.
    std::vector<uint32_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0U);
    const auto numbers =
        std::stable_partition(order.begin(), order.end(), [&values](uint32_t i) { return !std::isnan(values[i]); });
    std::stable_sort(order.begin(), numbers, [&values](uint32_t i, uint32_t j) { return values[i] < values[j]; });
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
