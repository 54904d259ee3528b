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
    if (!IsKey(field)) keys.push_back(field);
    return true;
}

bool SortCache::IsKey(int32_t field) const { return std::find(keys.begin(), keys.end(), field) != keys.end(); }

MCStatus SortCache::Build() {
    for (int32_t field : keys) {
        if (Lookup(field) == nullptr) return MCStatus::Error(kStopRun);
    }
    return MCStatus();
}

// The first key sorted gets a copy of the rows in key order, so that its passes (the usual run
// has one sort key) read in sequence; later keys read the store through their permutation, so
// that a run over many fields costs a permutation per key rather than a copy of the store each.
std::unique_ptr<NPARSortedIterator> SortCache::Sort(const InitialDataReader* store, int32_t field) {
    if (store == nullptr || store->GetCount() == 0) return std::make_unique<NPARSortedIterator>(nullptr, 0, 0);
    std::unique_ptr<NPARSortedIterator> view;
    if (!rowsCopied) {
        rowsCopied = true;
        view = std::make_unique<NPARSortedIterator>(SortedRows(*store, field), store->GetCount(), store->GetWidth());
    } else {
        view = std::make_unique<NPARSortedIterator>(store, AscendingOrder(*store, field));
    }
    view->SetAscendingField(field);
    return view;
}

NPARSortedIterator* SortCache::Lookup(int32_t field) {
    if (field < 0 || field >= fieldCount || failed || !IsKey(field)) return nullptr;
    auto& slot = sorted[static_cast<std::size_t>(field)];
    if (slot) return slot.get();
    const InitialDataReader* store = memo != nullptr ? memo->GetStore() : nullptr;
    try {
        slot = Sort(store, field);
    } catch (const std::exception&) {
        failed = true;
        return nullptr;
    }
    return slot.get();
}
