// The host's prepared records as a record iterator for the analysis. It reads through the
// input adapter, counts the records it hands out, and at the end of the first complete pass
// copies the host's record counts into the variable list.
#pragma once

#include <cstdint>

#include "InputAdapter.h"
#include "algcore/RecordIterator.h"
#include "hostsvc/DataHelper.h"

namespace algpeer {

class MCPeerIterator : public MultiPassRecordIter {
public:
    // `singlePass`: refuse Reset (for a host iterator that cannot rewind).
    MCPeerIterator(hostsvc::DataHelper* data, InputAdapter* adapter, bool singlePass);

    bool HasMore() override;
    const Record* Next() override;
    int32_t GetState() override { return state_; }
    int32_t Reset() override;
    // The host's rows as they are when the adapter can read runs, else one record at a time.
    std::size_t NextRun(RecordRun& run, std::size_t max) override;

    // Records handed out by Next, over all passes.
    int64_t GetRecordsRead() const { return recordsRead_; }
    // The first failure met while reading (0 when none), and the host's code for it.
    uint32_t GetReadFailure() const { return failure_; }
    int32_t GetReadStatus() const { return failureStatus_; }

private:
    bool Fetch(Record& into);
    // A failure of the adapter: remembered (the first one) and the pass ends.
    void Failed(uint32_t result, int32_t status);
    void EndOfPass();

    hostsvc::DataHelper* data_;
    InputAdapter* adapter_;
    bool singlePass_;
    // Two buffers, so that a record returned by Next stays intact while HasMore looks ahead.
    Record current_;
    Record lookahead_;
    bool pending_ = false;
    int32_t state_ = 0;
    int64_t recordsRead_ = 0;
    bool countsTaken_ = false;
    uint32_t failure_ = 0;
    int32_t failureStatus_ = 0;
};

}  // namespace algpeer
