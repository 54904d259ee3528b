// Record sources: the host's records, the in-memory store and its sorted views all read alike.
#pragma once

#include <cstdint>

#include "Record.h"

class RecordIterator {
public:
    virtual ~RecordIterator() = default;
    virtual bool HasMore() = 0;
    // The next record, or null when exhausted; valid until the next call.
    virtual const Record* Next() = 0;
    // 0 while records remain, 1 after the end was passed.
    virtual int32_t GetState() = 0;
};

class MultiPassRecordIter : public RecordIterator {
public:
    // Rewinds to the first record; returns the state after rewinding.
    virtual int32_t Reset() = 0;
};
