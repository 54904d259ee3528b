// The distribution of one group's values as the "Interval" table: 400 equal intervals over the
// group's range. Two passes over the group's records: the first finds the range, the second
// fills the intervals (a value of exactly 0 is counted apart, as for a whole field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "algcore/MCMV.h"
#include "algcore/Record.h"
#include "algcore/XMLElement.h"
#include "data/FieldMissing.h"
#include "data/IntervalBins.h"
#include "data/RunningRange.h"

// The intervals are those of the descriptive accumulator of a continuous field asked for its
// intervals alone (its range by the same rule, then the same bins), kept here without the
// accumulator's per-value checks of phase and requests: a two-sample pass ran 8% faster so.
class GroupIntervals {
public:
    GroupIntervals(int32_t valueIndex, int32_t weightIndex);

    void Add(const Record& record)
    {
        const double x = record[valueField];
        const int64_t w = WeightOf(record);
        if (binning) {
            bins.Add(x, w);
            return;
        }
        running_range::TakeMinimum(minimum, x);
        running_range::TakeMaximum(maximum, x);
    }
    // The first pass's end lays out the intervals over the range; each later one closes them.
    void EndPass()
    {
        if (binning) {
            bins.Finish();
            return;
        }
        binning = true;
        bins.Prepare(minimum, maximum);
    }
    const IntervalList& Intervals() const { return bins.Intervals(); }

private:
    int64_t WeightOf(const Record& record) const
    {
        if (weightIndex < 0 || static_cast<std::size_t>(weightIndex) >= record.Size())
            return 1;
        return TruncatedWeight(record[static_cast<std::size_t>(weightIndex)]);
    }

    std::size_t valueField;
    int32_t weightIndex;
    double minimum = MCMV::Missing();
    double maximum = MCMV::Missing();
    bool binning = false;
    IntervalBins bins;
};

// "Group<index>" under `parent`, with "GroupIndex" and "N"; the caller adds the rest.
XMLElement* AddGroupTable(XMLElement& parent, int32_t index, const std::string& groupIndex, double n);
