// The 400-interval distribution of a continuous quantity, as the result documents show it: equal
// intervals over [minimum, maximum] with 0 made a boundary when the range spans it, each holding
// its weighted count and the mean of its values; values exactly 0 are kept apart and close the
// list as one (count, 0.0) entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/DescriptiveTypes.h"
#include "data/WeightedTerm.h"

class IntervalBins {
public:
    static constexpr int64_t kIntervalCount = 400;

    // Sets up empty intervals for values in [minimum, maximum]; forgets earlier values.
    void Prepare(double minimum, double maximum);
    [[gnu::always_inline]] void Add(double x, int64_t w) {
        if (x == 0.0) {
            zeroCount_ += w;
            return;
        }
        const std::size_t index = Locate(x);
        if (index == bounds_.size() || w == 0) return;
        auto& [count, value] = intervals_[index];
        count += w;
        if (count != 0) value += TimesWeight(x - value, w) / static_cast<double>(count);
    }
    // Appends the zero entry (when any value was 0) and returns the list; call once.
    const IntervalList& Finish();
    const IntervalList& Intervals() const { return intervals_; }
    // Index of the first bound not below x (the interval a non-zero x is counted in; the bound
    // count when x lies beyond the last), as a binary search over Bounds() finds it.
    std::size_t Locate(double x) const {
        // The bounds are equal steps from the minimum, with one more bound where 0 was inserted
        // (below every positive value), so the step count of x lands on the interval or a
        // neighbour of it.
        if (step_ > 0.0) {
            const double steps = (x * half_ - origin_) * inverseStep_;
            if (steps >= 0.0 && steps < static_cast<double>(bounds_.size())) {
                // The sign of x is a coin toss on data centred on 0: no branch on it.
                const std::size_t guess = static_cast<std::size_t>(steps) + (zeroShift_ & -static_cast<std::size_t>(x > 0.0));
                if (guess >= bounds_.size()) [[unlikely]]
                    return LocateNear(x, bounds_.size() - 1);
                if (bounds_[guess] >= x && (guess == 0 || bounds_[guess - 1] < x)) [[likely]]
                    return guess;
                return LocateNear(x, guess);
            }
        }
        return Search(x);
    }
    const std::vector<double>& Bounds() const { return bounds_; }

private:
    // The candidate is checked against the bounds themselves, which keeps the answer the binary
    // search's. Values the arithmetic cannot place (outside the range, NaN, no usable step) take
    // the binary search. Inline, as is the search: a call in a pass's loop would make the
    // compiler keep the pass's running sums in memory rather than in registers.
    std::size_t LocateNear(double x, std::size_t guess) const {
        const std::size_t n = bounds_.size();
        const auto fits = [this, x](std::size_t i) { return bounds_[i] >= x && (i == 0 || bounds_[i - 1] < x); };
        if (guess + 1 < n && fits(guess + 1)) return guess + 1;
        if (guess > 0 && fits(guess - 1)) return guess - 1;
        return Search(x);
    }
    std::size_t Search(double x) const {
        return static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), x) - bounds_.begin());
    }

    std::vector<double> bounds_;
    // The equal steps the bounds were made of, for finding a value's interval by arithmetic.
    double origin_ = 0.0;
    double step_ = 0.0;
    double inverseStep_ = 0.0;  // an estimate of the step count is enough: the bounds decide
    double half_ = 1.0;
    std::size_t zeroShift_ = 0;  // 1 when 0 was inserted among the bounds
    IntervalList intervals_;
    int64_t zeroCount_ = 0;
};
