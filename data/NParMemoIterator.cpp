/*
 * Walks the store's rows in index order. `index` becomes -1 and `state` becomes 1 as soon as the
 * last row is taken, so HasMore and GetState agree without another call. NextRun stops at the end
 * of the store block that holds `index`, so a run is always one stretch of adjacent memory. Reset
 * and SetStore put the walk back on row 0.
 */
#include "data/NParMemoIterator.h"

#include <algorithm>

#include "data/InitialDataReader.h"

void NParMemoIterator::SetStore(const InitialDataReader* store_) {
    store = store_;
    state = 0;
    index = (store != nullptr && store->GetCount() > 0) ? 0 : -1;
}

bool NParMemoIterator::HasMore() { return index != -1 && store != nullptr && index < store->GetCount(); }

const Record* NParMemoIterator::Next() {
    if (!HasMore()) {
        state = 1;
        index = -1;
        return nullptr;
    }
    current.View(store->RecordData(index), store->GetWidth());
    ++index;
    if (index >= store->GetCount()) {
        // The record just returned stays valid until the next call.
        state = 1;
        index = -1;
    }
    return &current;
}

std::size_t NParMemoIterator::NextRun(RecordRun& run, std::size_t max) {
    if (!HasMore()) {
        state = 1;
        index = -1;
        run = RecordRun{};
        return 0;
    }
    // A run has at least one row even when `max` is 0. For example, max 100 with 30 rows left in
    // the block gives 30 rows, and the next call starts at the following block.
    const auto rows = static_cast<int64_t>(std::min<uint64_t>(std::max<std::size_t>(max, 1),
                                                                static_cast<uint64_t>(store->ContiguousFrom(index))));
    run = RecordRun{store->RecordData(index), store->GetWidth(), static_cast<std::size_t>(rows)};
    run.stored = true;
    index += rows;
    if (index >= store->GetCount()) {
        state = 1;
        index = -1;
    }
    return run.count;
}

int32_t NParMemoIterator::Reset() {
    index = (store != nullptr && store->GetCount() > 0) ? 0 : -1;
    state = 0;
    return 0;
}
