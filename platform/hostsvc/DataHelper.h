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
    uint32_t reset(int32_t* status) const;
    uint32_t getCounts(CFRecordCounts& counts, int32_t* status) const;

private:
    CFIterator* iterator_;
    bool prepared_;
};

}  // namespace hostsvc
