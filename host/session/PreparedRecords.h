#pragma once
// The records the library reads, prepared once: flat row-major arrays of doubles, so that every
// pass over them (the library makes several) costs no work beyond reading memory. A large file's
// records are prepared in two parts at once and stay two parts: the library reads the first
// part's records, then the second's.

#include <cstddef>
#include <vector>

#include "cfapi/cf_api.h"
#include "host/session/DeliveryPlan.h"
#include "host/input/ResolvedData.h"

// Consecutive records of one array.
struct RecordPart {
    std::vector<double> values;   // rows * width
    std::vector<double> weights;  // the rounded weight of each record; empty without a weight
    std::size_t rows = 0;
};

struct PreparedRecords {
    std::vector<RecordPart> parts;  // in record order; none without records
    std::size_t width = 0;
    std::size_t rows = 0;           // of all parts
    CFRecordCounts totals{};        // of one full pass

    // The part holding `row`, with the row's place in it; the part's index is `parts.size()` past the end.
    struct Place {
        std::size_t part = 0;
        std::size_t row = 0;
    };
    Place Locate(std::size_t row) const;
    const double* Row(std::size_t row) const;
};

// Records of at least this many rows are prepared in two parts, one on a thread of its own.
inline constexpr std::size_t kPartsFrom = std::size_t{1} << 16;

// Applies the plan: a record whose weight is missing or below 0.5 is dropped as a bad weight
// (weights are rounded half away from zero); then a record with a missing value in a listwise
// field is dropped; user-missing values of excluded fields count as missing. Missing values
// are delivered as -1.0 (category indices) or CF_SYSMIS (values). Records from `partsFrom` rows
// on are prepared in two parts at once, with the same records and the same totals.
PreparedRecords PrepareRecords(const ResolvedData& data, const DeliveryPlan& plan, std::size_t partsFrom = kPartsFrom);

// The same records, after which the fields' values are let go (ResolvedData::ReleaseValues). A
// lone delivered column of plain values (no weight, no other listwise field) becomes the records
// without a copy: the host then holds the analysed values once.
PreparedRecords TakeRecords(ResolvedData& data, const DeliveryPlan& plan, std::size_t partsFrom = kPartsFrom);

// No records, only the width: for showing a plan without reading data.
PreparedRecords NoRecords(const DeliveryPlan& plan);
