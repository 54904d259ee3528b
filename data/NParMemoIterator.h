// Multi-pass iterator over the in-memory record store, in store order. Each record handed out
// is a view of the row in the store, valid until the next call.
#pragma once

#include <cstdint>

#include "algcore/RecordIterator.h"

class InitialDataReader;

class NParMemoIterator : public MultiPassRecordIter {
public:
    NParMemoIterator() = default;
    // Positions the iterator on record 0 of `store` (exhausted when the store is empty or null).
    void SetStore(const InitialDataReader* store);
    const InitialDataReader* GetStore() const { return store; }

    bool HasMore() override;
    const Record* Next() override;
    int32_t GetState() override { return state; }
    int32_t Reset() override;
    // The rows up to the end of the current store block.
    std::size_t NextRun(RecordRun& run, std::size_t max) override;

private:
    Record current;
    int64_t index = -1;
    const InitialDataReader* store = nullptr;
    int32_t state = 0;
};
