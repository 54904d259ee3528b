// Confidence intervals for a binomial proportion x / (x + y): Clopper-Pearson (exact), Jeffreys
// (equal-tailed Beta(x + 1/2, y + 1/2)) and profile likelihood (likelihood-ratio bounds).
#pragma once

#include <cstdint>

namespace proportion {

struct Interval {
    double lower;
    double upper;
};

// All take x + y >= 1 and 0 < confidence < 1.
Interval ClopperPearson(int64_t x, int64_t y, double confidence);
Interval Jeffreys(int64_t x, int64_t y, double confidence);

// False when a bound at p = 0 or p = 1 cannot be evaluated (the interval is then undefined).
bool ProfileLikelihood(int64_t x, int64_t y, double confidence, Interval& out);

// A likelihood-ratio bound of p = x / (x + y): the root below p (or above it, when `upper`) of
// L(q) - L(p) + c1 / 2, with L(q) = x ln q + y ln(1 - q) and c1 the chi-square(1) quantile at the
// confidence level. Found by bisection on ln q, which keeps the bound on its side of p inside
// (0, 1) and keeps the relative digits of a tiny bound (one success in a billion).
// Requires x >= 1 and y >= 1.
double LikelihoodBound(double x, double y, double c1, bool upper);

}  // namespace proportion
