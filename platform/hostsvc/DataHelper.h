// The component's access to one of the host's record iterators.
#pragma once

#include <cstdint>
#include <string>

#include "cfapi/cf_api.h"

namespace hostsvc {

class DataHelper {
public:
    // `prepared`: the iterator delivers records with the execution requirements applied, so
    // its own data model (not the host's input model) describes them.
    DataHelper(CFIterator* iterator, bool prepared) : iterator_(iterator), prepared_(prepared) {}

    bool isPrepared() const { return prepared_; }
    bool hasIterator() const { return iterator_ != nullptr; }

    // Each returns the host's result; 2 when the host gave no iterator or left the call out.
    uint32_t getDataModel(std::string& xml, int32_t* status) const;
    // `values` is null after the last record.
    uint32_t next(const double*& values, uint64_t& count, int32_t* status) const;
    // Whether nextRun reaches the host's own: only when the host's iterator has the member and
    // fills it (set from the host's interface version). `kept`: the host keeps the rows of its
    // runs valid and unchanged until the component is destroyed.
    void offerRuns(bool offered, bool kept = false) {
        runs_ = offered;
        kept_ = offered && kept;
    }
    bool hasRuns() const { return runs_ && iterator_ != nullptr && iterator_->nextRun != nullptr; }
    bool keepsRuns() const { return kept_ && hasRuns(); }
    // Up to `max` next records as `records` rows of `width` values from `values`; `records` is 0
    // after the last record. 2 when the host has no such call (see hasRuns).
    uint32_t nextRun(uint64_t max, const double*& values, uint64_t& width, uint64_t& records,
                     int32_t* status) const;
    uint32_t reset(int32_t* status) const;
    uint32_t getCounts(CFRecordCounts& counts, int32_t* status) const;

private:
    CFIterator* iterator_;
    bool prepared_;
    bool runs_ = false;
    bool kept_ = false;
};

}  // namespace hostsvc
