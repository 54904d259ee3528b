// Tukey's hinges and the median of weighted values that arrive in ascending order, for a known
// total weight N: the lower hinge at depth d = floor((N + 3) / 2) / 2, the median at (N + 1) / 2
// and the upper hinge at N + 1 - d, interpolating between neighbours at a fractional depth
// (Tukey, "Exploratory Data Analysis", 1977). A depth never reached takes the last value seen.
#pragma once

#include <array>
#include <cstdint>

#include "algcore/MCMV.h"

class HingeTracker {
public:
    void Reset(int64_t total);
    void Add(double x, int64_t w);
    // The total weight of further values that would reach no quantile still looked for: values
    // adding up to at most this much, none of them negative, only move the trackers on, so Skip
    // may stand for their Adds. 0 before the first value, and for totals too large for exact
    // counting in doubles.
    int64_t Headroom() const;
    // The same as Add of values of total weight `weight` (at most Headroom()) ending with `last`.
    void Skip(int64_t weight, double last);
    // Fills the quantiles that no value reached with the last value seen.
    void Finish();
    // Every quantile has its value: later values change nothing.
    bool Found() const {
        return !MCMV::IsMissing(results[0]) && !MCMV::IsMissing(results[1]) && !MCMV::IsMissing(results[2]);
    }

    double Lower() const { return results[0]; }
    double Median() const { return results[1]; }
    double Upper() const { return results[2]; }

private:
    // The depths of the lower hinge, the median and the upper hinge among `total` values; kept
    // from Reset, as every value is compared with them.
    static std::array<double, 3> DepthsOf(int64_t total);

    // Walks towards one target position of the sorted values.
    struct Tracker {
        double target = MCMV::Missing();
        int64_t cumulative = 0;
        double previous = MCMV::Missing();
    };

    Tracker trackers[3];
    double results[3] = {MCMV::Missing(), MCMV::Missing(), MCMV::Missing()};
    int64_t totalN = 0;
    std::array<double, 3> depths = DepthsOf(0);
    bool first = true;
};
