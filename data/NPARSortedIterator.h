// The stored records in ascending order of one field, through a precomputed permutation. Each
// record handed out is a view of the row in the store, valid until the next call.
#pragma once

#include <cstdint>
#include <vector>

#include "algcore/RecordIterator.h"

class NParMemoIterator;

class NPARSortedIterator : public MultiPassRecordIter {
public:
    // `order` holds store positions in the order to return them.
    NPARSortedIterator(const NParMemoIterator* memo, std::vector<uint32_t> order);

    bool HasMore() override { return !atEnd; }
    const Record* Next() override;
    int32_t GetState() override { return atEnd ? 1 : 0; }
    int32_t Reset() override;

    const std::vector<uint32_t>& GetOrder() const { return order; }

private:
    // Points `lookahead` at the row of entry `position`; true when there was none.
    bool Fetch();

    const NParMemoIterator* memo;
    std::vector<uint32_t> order;
    Record current;
    const double* lookahead = nullptr;
    std::size_t width = 0;
    bool atEnd = false;
    int64_t position = 0;
    int64_t orderSize;
};
