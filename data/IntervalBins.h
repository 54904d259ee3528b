// The 400-interval distribution of a continuous quantity, as the result documents show it: equal
// intervals over [minimum, maximum] with 0 made a boundary when the range spans it, each holding
// its weighted count and the mean of its values; values exactly 0 are kept apart and close the
// list as one (count, 0.0) entry.
#pragma once

#include <cstdint>
#include <vector>

#include "data/DescriptiveTypes.h"

class IntervalBins {
public:
    static constexpr int64_t kIntervalCount = 400;

    // Sets up empty intervals for values in [minimum, maximum]; forgets earlier values.
    void Prepare(double minimum, double maximum);
    void Add(double x, int64_t w);
    // Appends the zero entry (when any value was 0) and returns the list; call once.
    const IntervalList& Finish();
    const IntervalList& Intervals() const { return intervals_; }
    // Index of the first bound not below x (the interval a non-zero x is counted in; the bound
    // count when x lies beyond the last), as a binary search over Bounds() finds it.
    std::size_t Locate(double x) const;
    const std::vector<double>& Bounds() const { return bounds_; }

private:

    std::vector<double> bounds_;
    // The equal steps the bounds were made of, for finding a value's interval by arithmetic.
    double origin_ = 0.0;
    double step_ = 0.0;
    double inverseStep_ = 0.0;  // an estimate of the step count is enough: the bounds decide
    double half_ = 1.0;
    IntervalList intervals_;
    int64_t zeroCount_ = 0;
};
