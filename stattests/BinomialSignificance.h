// Significances of the binomial test: a continuity-corrected normal approximation for every
// sample size and the exact binomial tail for small ones.
#pragma once

#include <cstdint>

namespace binomial {

// Samples up to this size also get an exact significance.
constexpr int64_t kExactMaxN = 25;

// True when p0 is 0.5 within the machine epsilon: the significances are then two-tailed.
bool IsTwoTailed(double p0);

struct NormalApproximation {
    double standardError;  // sqrt(N p0 (1 - p0))
    double z;              // continuity-corrected standardised count of the first group
};

// Requires 0 < p0 < 1. A count within 0.5 of its expectation gives z = 0.
NormalApproximation Standardise(int64_t count1, int64_t n, double p0);

// Upper tail of |z|, doubled and capped at 1 when two-tailed.
double AsymptoticSignificance(double z, bool twoTailed);

// The smaller of P(X <= count1) and P(X >= count1) for X ~ Bin(n, p0), doubled and capped at 1
// when two-tailed. NaN when a tail cannot be computed.
double ExactSignificance(int64_t count1, int64_t n, double p0, bool twoTailed);

}  // namespace binomial
