#include "data/SortCache.h"

#include <algorithm>

#include "data/AscendingOrder.h"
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
    std::vector<uint32_t> order = store != nullptr ? AscendingOrder(*store, field) : std::vector<uint32_t>();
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
