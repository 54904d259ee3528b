#pragma once
// The records the library reads, prepared once: a flat row-major array of doubles, so that every
// pass over them (the library makes several) costs no work beyond reading memory.

#include <cstddef>
#include <vector>

#include "cfapi/cf_api.h"
#include "host/session/DeliveryPlan.h"
#include "host/input/ResolvedData.h"

struct PreparedRecords {
    std::vector<double> values;   // rows * width
    std::size_t width = 0;
    std::size_t rows = 0;
    std::vector<double> weights;  // the rounded weight of each record; empty without a weight
    CFRecordCounts totals{};      // of one full pass

    const double* Row(std::size_t row) const { return values.data() + row * width; }
};

// Applies the plan: a record whose weight is missing or below 0.5 is dropped as a bad weight
// (weights are rounded half away from zero); then a record with a missing value in a listwise
// field is dropped; user-missing values of excluded fields count as missing. Missing values
// are delivered as -1.0 (category indices) or CF_SYSMIS (values).
PreparedRecords PrepareRecords(const ResolvedData& data, const DeliveryPlan& plan);

// The same records, after which the fields' values are let go (ResolvedData::ReleaseValues). A
// lone delivered column of plain values (no weight, no other listwise field) becomes the records
// without a copy: the host then holds the analysed values once.
PreparedRecords TakeRecords(ResolvedData& data, const DeliveryPlan& plan);

// No records, only the width: for showing a plan without reading data.
PreparedRecords NoRecords(const DeliveryPlan& plan);
