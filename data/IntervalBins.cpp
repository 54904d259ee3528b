#include "data/IntervalBins.h"

#include <algorithm>
#include <cmath>

// The last bound is pushed past the maximum so that every value finds an interval.
void IntervalBins::Prepare(double minimum, double maximum) {
    // A range wider than the largest double is stepped through in halves.
    const double half = std::isfinite(maximum - minimum) ? 1.0 : 0.5;
    const double step = (maximum * half - minimum * half) / static_cast<double>(kIntervalCount);
    bounds_.clear();
    bool zeroPlaced = minimum > 0.0;
    zeroShift_ = 0;
    for (int64_t k = 1; k <= kIntervalCount; ++k) {
        const double bound = (minimum * half + static_cast<double>(k) * step) / half;
        if (!zeroPlaced && bound > 0.0) {
            bounds_.push_back(0.0);
            zeroPlaced = true;
            zeroShift_ = 1;
        }
        bounds_.push_back(bound);
    }
    bounds_.back() = maximum + 1.0;
    const bool stepped = std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(step) && step > 0.0;
    origin_ = minimum * half;
    step_ = stepped ? step : 0.0;
    inverseStep_ = stepped ? 1.0 / step : 0.0;
    half_ = half;
    intervals_.assign(bounds_.size(), {0, 0.0});
    zeroCount_ = 0;
}

const IntervalList& IntervalBins::Finish() {
    if (zeroCount_ > 0) intervals_.emplace_back(zeroCount_, 0.0);
    return intervals_;
}
