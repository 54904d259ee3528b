#include "data/NPARSortedIterator.h"

#include "data/InitialDataReader.h"
#include "data/NParMemoIterator.h"

namespace {
constexpr int64_t kPrefetchDistance = 16;
}  // namespace

NPARSortedIterator::NPARSortedIterator(const NParMemoIterator* memo_, std::vector<uint32_t> order_)
    : memo(memo_), order(std::move(order_)), orderSize(static_cast<int64_t>(order.size())) {
    Reset();
}

// Reads the store directly rather than moving the shared store iterator, so a sorted pass never
// disturbs another reader of the store.
bool NPARSortedIterator::Fetch() {
    const InitialDataReader* store = memo != nullptr ? memo->GetStore() : nullptr;
    if (atEnd || position > orderSize - 1 || store == nullptr) {
        atEnd = true;
        return true;
    }
    lookahead = store->RecordData(order[static_cast<std::size_t>(position)]);
    width = store->GetWidth();
    // The rows are read in key order, scattered over the store: asking for a row some records
    // ahead hides most of the cache misses.
    if (position + kPrefetchDistance < orderSize) {
        __builtin_prefetch(store->RecordData(order[static_cast<std::size_t>(position + kPrefetchDistance)]));
    }
    ++position;
    return false;
}

int32_t NPARSortedIterator::Reset() {
    if (orderSize < 1) {
        atEnd = true;
        return 1;
    }
    atEnd = false;
    position = 0;
    Fetch();
    return atEnd ? 1 : 0;
}

const Record* NPARSortedIterator::Next() {
    if (atEnd) return nullptr;
    current.View(lookahead, width);
    atEnd = Fetch();
    return &current;
}
