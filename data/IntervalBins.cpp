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
    for (int64_t k = 1; k <= kIntervalCount; ++k) {
        const double bound = (minimum * half + static_cast<double>(k) * step) / half;
        if (!zeroPlaced && bound > 0.0) {
            bounds_.push_back(0.0);
            zeroPlaced = true;
        }
        bounds_.push_back(bound);
    }
    bounds_.back() = maximum + 1.0;
    intervals_.assign(bounds_.size(), {0, 0.0});
    zeroCount_ = 0;
}

void IntervalBins::Add(double x, int64_t w) {
    if (x == 0.0) {
        zeroCount_ += w;
        return;
    }
    auto it = std::lower_bound(bounds_.begin(), bounds_.end(), x);
    if (it == bounds_.end() || w == 0) return;
    auto& [count, value] = intervals_[static_cast<std::size_t>(it - bounds_.begin())];
    count += w;
    if (count != 0) value += (x - value) * static_cast<double>(w) / static_cast<double>(count);
}

const IntervalList& IntervalBins::Finish() {
    if (zeroCount_ > 0) intervals_.emplace_back(zeroCount_, 0.0);
    return intervals_;
}
