// The stored records in ascending order of one field. Either the rows were gathered once, in key
// order, into one flat array, so that every pass reads them in sequence, or the iterator reads
// the store through the sort permutation (when a copy of the rows would cost too much memory).
// Each record handed out is a view of its row, valid while the iterator and the store live.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "algcore/RecordIterator.h"

class InitialDataReader;

class NPARSortedIterator : public MultiPassRecordIter {
public:
    // `rows` holds `count` rows of `width` values each, in the order to return them.
    NPARSortedIterator(std::unique_ptr<double[]> rows, int64_t count, std::size_t width);
    // Reads the rows of `store` at the positions of `order`, in that order.
    NPARSortedIterator(const InitialDataReader* store, std::vector<uint32_t> order);
    // The rows ascend in `field` (the sort key).
    void SetAscendingField(int64_t field) { keyField = field; }
    int64_t AscendingField() const override { return keyField; }

    bool HasMore() override { return position < count; }
    const Record* Next() override;
    int32_t GetState() override { return HasMore() ? 0 : 1; }
    int32_t Reset() override;
    // Rows gathered in key order go out a run at a time; rows read through the permutation, one.
    std::size_t NextRun(RecordRun& run, std::size_t max) override;

    int64_t GetCount() const { return count; }
    std::size_t GetWidth() const { return width; }
    // Row `i` (0 <= i < count) in key order.
    const double* Row(int64_t i) const {
        return rows ? rows.get() + static_cast<std::size_t>(i) * width : StoredRow(order[static_cast<std::size_t>(i)]);
    }

private:
    const double* StoredRow(uint32_t storePosition) const;

    std::unique_ptr<double[]> rows;
    const InitialDataReader* store = nullptr;
    std::vector<uint32_t> order;
    int64_t count;
    std::size_t width;
    int64_t position = 0;
    int64_t keyField = -1;
    Record current;
};
