// The stored records in ascending order of one field, through a precomputed permutation.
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
    // Loads the record at `position` into `lookahead`; true when there was none.
    bool Fetch();

    const NParMemoIterator* memo;
    std::vector<uint32_t> order;
    Record current;
    Record lookahead;
    bool atEnd = false;
    int64_t position = 0;
    int64_t orderSize;
};
