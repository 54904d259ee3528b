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

// The candidate is checked against the bounds themselves, which keeps the answer the binary
// search's. Values the arithmetic cannot place (outside the range, NaN, no usable step) take the
// binary search.
std::size_t IntervalBins::LocateNear(double x, std::size_t guess) const {
    const std::size_t n = bounds_.size();
    const auto fits = [this, x](std::size_t i) { return bounds_[i] >= x && (i == 0 || bounds_[i - 1] < x); };
    if (guess + 1 < n && fits(guess + 1)) return guess + 1;
    if (guess > 0 && fits(guess - 1)) return guess - 1;
    return Search(x);
}

std::size_t IntervalBins::Search(double x) const {
    return static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), x) - bounds_.begin());
}

const IntervalList& IntervalBins::Finish() {
    if (zeroCount_ > 0) intervals_.emplace_back(zeroCount_, 0.0);
    return intervals_;
}
