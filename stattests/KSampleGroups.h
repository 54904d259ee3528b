// The groups of a k-sample test: a run of category codes of the grouping field (all its codes, or
// the range the user gave), each a slot 0 .. k-1 with its weighted count. A record whose grouping
// value lies outside the run belongs to no group and is left out of the test.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "algcore/MCSettings.h"

class KSampleGroups {
public:
    // "numberOfCategories" codes from 0, or the codes of "groupRangeCodes" (lowest, highest) when
    // the list is there. False when neither gives at least one code.
    bool Read(const MCSettings& settings);
    void ResetCounts() { counts_.assign(counts_.size(), 0); }

    // The slot of a grouping value (truncated to a code), -1 outside the run. Asked per record.
    int64_t SlotOf(double groupValue) const
    {
        if (!std::isfinite(groupValue))
            return -1;
        const int64_t slot = static_cast<int64_t>(groupValue) - firstCode_;
        return slot >= 0 && slot < Size() ? slot : -1;
    }
    void Add(int64_t slot, int64_t weight) { counts_[static_cast<std::size_t>(slot)] += weight; }

    int64_t Size() const { return static_cast<int64_t>(counts_.size()); }
    int64_t CodeOf(int64_t slot) const { return firstCode_ + slot; }
    int64_t CountOf(int64_t slot) const { return counts_[static_cast<std::size_t>(slot)]; }
    const std::vector<int64_t>& Counts() const { return counts_; }
    // The slots whose count is above 0, ascending.
    std::vector<int64_t> SlotsWithData() const;
    int64_t Total() const;
    bool RangeGiven() const { return rangeGiven_; }

private:
    int64_t firstCode_ = 0;
    bool rangeGiven_ = false;
    std::vector<int64_t> counts_;
};
