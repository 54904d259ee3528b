#include "data/NParMemoIterator.h"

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

int32_t NParMemoIterator::Reset() {
    index = (store != nullptr && store->GetCount() > 0) ? 0 : -1;
    state = 0;
    return 0;
}
