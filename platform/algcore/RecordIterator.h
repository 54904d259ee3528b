// Record sources: the host's records, the in-memory store and its sorted views all read alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Record.h"

// Consecutive records of one source laid out as `count` rows of `width` values, one after
// another from `rows`.
struct RecordRun {
    const double* rows = nullptr;
    std::size_t width = 0;
    std::size_t count = 0;
    // The rows stay valid and unchanged as long as the component lives (the host keeps its
    // prepared records), not only until the next call: a store may view them in place.
    bool kept = false;
    // The rows lie in the planner's store or one of its sorted views: they stay valid and
    // unchanged until the run of the tests ends, so a test may view them until its pass ends.
    bool stored = false;

    const double* Row(std::size_t i) const { return rows + i * width; }
};

class RecordIterator {
public:
    virtual ~RecordIterator() = default;
    virtual bool HasMore() = 0;
    // The next record, or null when exhausted; valid until the next call.
    virtual const Record* Next() = 0;
    // 0 while records remain, 1 after the end was passed.
    virtual int32_t GetState() = 0;

    // The field the records come in ascending order of (-0 and 0 alike, NaN last), or -1. A
    // reader may then find where a value lies in a run by bisection instead of a scan.
    virtual int64_t AscendingField() const { return -1; }
    // Up to `max` (at least 1) next records at once: the records, in the order, that as many
    // calls of Next would give, counted and checked alike. Returns run.count, 0 when exhausted;
    // the rows stay valid until the next call. Readers of many records use it to pay the call
    // once per run instead of once per record; a source whose records do not lie side by side
    // hands out one at a time.
    virtual std::size_t NextRun(RecordRun& run, std::size_t max) {
        (void)max;
        const Record* record = Next();
        run = record != nullptr ? RecordRun{record->Data(), record->Size(), 1} : RecordRun{};
        return run.count;
    }
};

class MultiPassRecordIter : public RecordIterator {
public:
    // Rewinds to the first record; returns the state after rewinding.
    virtual int32_t Reset() = 0;
};
